#pragma once
// Resources fetched by address: an image or a text by URL, a sound from a
// local file, a hot-update file through the downloader. They load only
// asynchronously, and a resource nobody holds any more when its answer comes
// fails instead of loading.
#include <functional>

#include "ZorvFramework/Scripts/Framework/ResModule/Core/AbstractRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/IDownloadTask.h"

namespace ZorvFramework {

// What the address kinds share.
class UrlRes : public AbstractRes, public IDownloadTask {
 public:
  const std::string& rawAsset() const override { return m_RawAsset; }
  bool LoadSync() override { return false; }
  void LoadAsync() override;
  bool UnloadImage(bool) override { return false; }
  void DoLoadWork();

  std::string url() const override { return m_Url; }
  bool needDownload() const override { return refCount() > 0; }
  int32_t fileSize() const override { return 1; }
  bool logError() const override { return true; }
  void SetDownloadProgress(int32_t, int32_t) override {}
  void DeleteOldResFile() override {}
  void OnDownLoadResult(bool result) override;
  bool OnValidCheck(const std::string&) override { return true; }
  void OnCacheReset() override;

 protected:
  void OnReleaseRes() override;
  // The name less the kind's prefix; an empty one is ignored.
  void SetUrl(std::string_view url);
  virtual void OnUrlSet() {}
  // The fetched bytes, or why not.
  struct Fetched {
    bool ok = false;
    std::string body;
    std::string error;
  };
  static void Fetch(const std::string& url, std::shared_ptr<Fetched> out, std::shared_ptr<Kivra::Signal> done);
  // Makes the engine object from the bytes; false when they are not one.
  virtual bool Accept(const std::string& body) = 0;
  virtual std::string RequestPath() const { return m_Url; }
  virtual std::string NotDoneMessage() const { return "NetImageRes WWW Not Done! Url:" + m_Url; }

 public:
  Kivra::Task<> StartIEnumeratorTask(Run<> finishCallback) override;

 protected:
  std::string m_Url;
  std::string m_RawAsset;
};

class NetImageRes : public UrlRes {
 public:
  static constexpr const char* PREFIX_KEY = "NetImage:";
  static Kivra::Own<NetImageRes> Allocate(std::string_view name);
  std::string localResPath() const override;
  const std::string& hashCode() const { return m_HashCode; }
  void Recycle2Cache() override;
  void OnCacheReset() override;

 protected:
  void OnUrlSet() override;
  bool Accept(const std::string& body) override;

 private:
  std::string m_HashCode;
};

class NetTextRes : public UrlRes {
 public:
  static constexpr const char* PREFIX_KEY = "NetText:";
  static Kivra::Own<NetTextRes> Allocate(std::string_view name);
  std::string localResPath() const override;
  void Recycle2Cache() override;
  void OnCacheReset() override;

 protected:
  void OnUrlSet() override;
  bool Accept(const std::string& body) override;

 private:
  std::string m_HashCode;
};

class LocalAudioRes : public UrlRes {
 public:
  static constexpr const char* PREFIX_KEY = "LocalMusic:";
  static Kivra::Own<LocalAudioRes> Allocate(std::string_view name);
  std::string localResPath() const override { return m_Url; }
  void Recycle2Cache() override;

 protected:
  bool Accept(const std::string& body) override;
  std::string RequestPath() const override { return "file://" + m_Url; }
  std::string NotDoneMessage() const override { return "LocalAudioRes WWW Not Done! Url:" + m_Url; }
};

// A file fetched by the hot-update downloader into a local path.
class HotUpdateRes : public AbstractRes, public IDownloadTask {
 public:
  static constexpr const char* PREFIX_KEY = "HotUpdateRes:";
  static Kivra::Own<HotUpdateRes> Allocate(std::string_view name);
  using Checker = std::function<bool(const std::string& raw)>;
  void SetUpdateInfo(std::string localPath, std::string url, int32_t fileSize, Checker checker);

  bool LoadSync() override { return false; }
  void LoadAsync() override;
  bool UnloadImage(bool) override { return false; }
  void DoLoadWork();

  std::string localResPath() const override { return m_LocalPath; }
  bool needDownload() const override { return refCount() > 0; }
  std::string url() const override { return m_Url; }
  int32_t fileSize() const override { return m_FileSize; }
  bool logError() const override { return false; }
  // Stays below 1 until the download reports its end.
  void SetDownloadProgress(int32_t totalSize, int32_t download) override;
  // The downloader replaces the old file only once the new one is whole.
  void DeleteOldResFile() override {}
  void OnDownLoadResult(bool result) override;
  bool OnValidCheck(const std::string& raw) override { return !m_Checker || m_Checker(raw); }
  void Recycle2Cache() override;
  void OnCacheReset() override;

 protected:
  float CalculateProgress() override { return float(m_DownloadSize) / float(m_TotalSize); }
  void OnReleaseRes() override;

 private:
  std::string m_Url;
  int32_t m_TotalSize = 1;
  int32_t m_DownloadSize = 0;
  std::string m_LocalPath;
  int32_t m_FileSize = 0;
  Checker m_Checker;
};

}  // namespace ZorvFramework
