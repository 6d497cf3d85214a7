/*
 * Fetches images and texts over HTTP, opens local sounds, and hands hot-update files to the
 * installed downloader. For the address kinds, LoadAsync runs through DoLoadWork and
 * OnDownLoadResult to a posted coroutine, which fetches the bytes, waits, and lets the subclass's
 * Accept turn them into a result. Hot-update files have no coroutine here: they register as a
 * download task, and the downloader's report settles their state. The address is set after
 * allocation and cleared when the object returns to its pool.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/UrlRes.h"

#include <span>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Texture.h"
#include "Host/Http.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Scripts/Tools/StableHash.h"

namespace ZorvFramework {

namespace {
// A static inside a function is set up on first use, so installing works whatever the order of
// static initialisation. The pointer is not owned.
IResDownloader*& InstalledDownloader() {
  static IResDownloader* d = nullptr;
  return d;
}
// The same address gives the same name, and since only a number follows "Photo_", slashes and
// queries in the address stay out of the file name.
std::string PhotoName(std::string_view url) { return "Photo_" + std::to_string(StableHash32(url)); }
// The name less its kind's prefix.
std::string_view AfterPrefix(std::string_view name, std::string_view prefix) {
  // "NetText:abc" gives "abc"; a bare "NetText:" gives an empty view, which SetUrl ignores. The
  // view points into name, so it has to be copied before name goes away.
  return name.size() > prefix.size() ? name.substr(prefix.size()) : std::string_view();
}
}  // namespace

IResDownloader* IResDownloader::Current() { return InstalledDownloader(); }
void IResDownloader::Install(IResDownloader* downloader) { InstalledDownloader() = downloader; }

// ---- what the address kinds share -------------------------------------------

void UrlRes::SetUrl(std::string_view url) {
  if (url.empty()) return;
  m_Url = std::string(url);
  OnUrlSet();
}

void UrlRes::LoadAsync() {
  if (!CheckLoadAble() || m_Name.empty()) return;
  // Reached when the name had nothing after its prefix. Failing here gives listeners an answer
  // instead of a silent return.
  if (m_Url.empty()) {
    Kivra::Log::Error("no address to load for " + m_Name);
    OnResLoadFailed();
    return;
  }
  DoLoadWork();
}

void UrlRes::DoLoadWork() {
  m_ResState = eResState::kLoading;
  // These kinds have no separate download step, so success is reported at once and the real fetch
  // follows in the coroutine.
  OnDownLoadResult(true);
}

void UrlRes::OnDownLoadResult(bool result) {
  if (!result) {
    OnResLoadFailed();
  } else if (refCount() > 0) {
    PostAsyncLoad();
  } else {
    // Nobody holds it, so nothing is posted and the state goes back to waiting.
    m_ResState = eResState::kWaiting;
  }
}

// Static, with shared out and done: an HTTP answer may come after the resource was recycled, and
// the callback then touches only these two.
void UrlRes::Fetch(const std::string& url, std::shared_ptr<Fetched> out, std::shared_ptr<Kivra::Signal> done) {
  if (url.starts_with("file://")) {
    out->ok = true;  // read by Accept, on the frame the wait ends
    done->Fire();
    return;
  }
  Host::HttpRequest request;
  request.url = url;
  Host::Http().Send(std::move(request), Kivra::Callback<Host::HttpResponse>([out, done](Host::HttpResponse r) {
                      out->ok = r.ok();
                      // The transport's own error text wins; a plain 404 without text becomes
                      // "HTTP 404", and a success leaves the text empty.
                      out->error = r.error.empty() && !r.ok() ? "HTTP " + std::to_string(r.code) : r.error;
                      out->body = std::move(r.body);
                      done->Fire();
                    }));
}

Kivra::Task<> UrlRes::StartIEnumeratorTask(Run<> finishCallback) {
  const uint32_t serial = loadSerial();
  if (!BeginQueuedLoad(serial)) {
    finishCallback();
    co_return;
  }
  auto fetched = std::make_shared<Fetched>();
  auto done = std::make_shared<Kivra::Signal>();
  // Copied, because a cache reset during the wait clears m_Url while the code below still needs
  // the address it asked for.
  const std::string path = RequestPath();
  Fetch(path, fetched, done);
  co_await Kivra::WaitFor(done);
  if (path.starts_with("file://")) co_await Kivra::NextFrame();  // an answer never comes within the call
  if (TakeQueuedResult(serial, fetched->ok, Kivra::Format("Res:{0}, WWW Errors:{1}", path, fetched->error))) {
    // A transfer that succeeded can still fail here when the bytes are not what the kind expects.
    if (Accept(fetched->body))
      SetResState(eResState::kReady);
    else
      OnResLoadFailed();
  }
  finishCallback();
}

void UrlRes::OnReleaseRes() {
  m_Asset.Reset();
  m_RawAsset.clear();
}

void UrlRes::OnCacheReset() {
  AbstractRes::OnCacheReset();
  // A reused object must not load its previous address.
  m_Url.clear();
  m_RawAsset.clear();
}

// ---- images ---------------------------------------------------------------

Kivra::Own<NetImageRes> NetImageRes::Allocate(std::string_view name) {
  Kivra::Own<NetImageRes> res = AllocateNamed<NetImageRes>(name);
  res->SetUrl(AfterPrefix(name, PREFIX_KEY));
  return res;
}

// localResPath depends on this name, so it is meaningful only once an address has been set.
void NetImageRes::OnUrlSet() { m_HashCode = PhotoName(m_Url); }

std::string NetImageRes::localResPath() const { return PathHelper::persistentDataPath4Photo() + m_HashCode; }

bool NetImageRes::Accept(const std::string& body) {
  std::string why;
  auto image =
      Kivra::Image::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()), &why);
  // Decoding decides, not the HTTP status: an error page sent with a success code ends here.
  if (!image) {
    Kivra::Log::Error(Kivra::Format("Res:{0}, WWW Errors:{1}", m_Url, "not a picture: " + why));
    return false;
  }
  m_Asset = Kivra::Texture::Create(std::move(*image), {}, m_HashCode);
  // The encoded bytes stay beside the texture for rawAsset().
  m_RawAsset = body;
  return true;
}

void NetImageRes::Recycle2Cache() { ObjectPool<NetImageRes>::S().Recycle(this); }

void NetImageRes::OnCacheReset() {
  UrlRes::OnCacheReset();
  m_HashCode.clear();
}

// ---- texts ----------------------------------------------------------------

Kivra::Own<NetTextRes> NetTextRes::Allocate(std::string_view name) {
  Kivra::Own<NetTextRes> res = AllocateNamed<NetTextRes>(name);
  res->SetUrl(AfterPrefix(name, PREFIX_KEY));
  return res;
}

void NetTextRes::OnUrlSet() { m_HashCode = PhotoName(m_Url); }

std::string NetTextRes::localResPath() const { return PathHelper::persistentDataPath4Photo() + m_HashCode; }

// Accepts any body, even an empty one. No engine object is made, so the text is read through
// rawAsset().
bool NetTextRes::Accept(const std::string& body) {
  m_RawAsset = body;
  return true;
}

void NetTextRes::Recycle2Cache() { ObjectPool<NetTextRes>::S().Recycle(this); }

void NetTextRes::OnCacheReset() {
  UrlRes::OnCacheReset();
  m_HashCode.clear();
}

// ---- local sounds -----------------------------------------------------------

Kivra::Own<LocalAudioRes> LocalAudioRes::Allocate(std::string_view name) {
  Kivra::Own<LocalAudioRes> res = AllocateNamed<LocalAudioRes>(name);
  res->SetUrl(AfterPrefix(name, PREFIX_KEY));
  return res;
}

bool LocalAudioRes::Accept(const std::string&) {
  m_Asset = Kivra::AudioClip::FromFile(m_Url);
  return bool(m_Asset);
}

void LocalAudioRes::Recycle2Cache() { ObjectPool<LocalAudioRes>::S().Recycle(this); }

// ---- hot-update files -------------------------------------------------------

Kivra::Own<HotUpdateRes> HotUpdateRes::Allocate(std::string_view name) { return AllocateNamed<HotUpdateRes>(name); }

// Has to come before LoadAsync, which returns without a state change while the address or the
// local path is empty.
void HotUpdateRes::SetUpdateInfo(std::string localPath, std::string url, int32_t fileSize, Checker checker) {
  m_LocalPath = std::move(localPath);
  m_Url = std::move(url);
  m_FileSize = fileSize;
  m_Checker = std::move(checker);
}

void HotUpdateRes::LoadAsync() {
  if (!CheckLoadAble() || m_Url.empty() || m_LocalPath.empty()) return;
  DoLoadWork();
}

void HotUpdateRes::DoLoadWork() {
  m_ResState = eResState::kLoading;
  // A total of 1 keeps the division in CalculateProgress defined before the first report: 0 / 1 is
  // 0.
  m_TotalSize = 1;
  m_DownloadSize = 0;
  IResDownloader* downloader = IResDownloader::Current();
  if (!downloader) {
    Kivra::Log::Error("no downloader for " + m_Url);
    OnResLoadFailed();
    return;
  }
  downloader->AddDownloadTask(this);
}

void HotUpdateRes::SetDownloadProgress(int32_t totalSize, int32_t download) {
  // The extra 1 keeps a full download below 1, as 100 of 100 bytes gives 100 / 101, and avoids
  // dividing by zero when the total is reported as 0.
  m_TotalSize = totalSize + 1;
  m_DownloadSize = download;
}

void HotUpdateRes::OnDownLoadResult(bool result) {
  if (!result)
    OnResLoadFailed();
  else if (refCount() > 0)
    SetResState(eResState::kReady);
  else
    m_ResState = eResState::kWaiting;
}

void HotUpdateRes::OnReleaseRes() {
  // The downloader was given a bare pointer to this object, so it must be withdrawn before the
  // object is reused for another file.
  if (IResDownloader* downloader = IResDownloader::Current()) downloader->RemoveDownloadTask(this);
}

void HotUpdateRes::Recycle2Cache() { ObjectPool<HotUpdateRes>::S().Recycle(this); }

// Dropping the checker also frees whatever it captured. The progress counters are left alone
// because DoLoadWork sets them for each load.
void HotUpdateRes::OnCacheReset() {
  AbstractRes::OnCacheReset();
  m_LocalPath.clear();
  m_Url.clear();
  m_Checker = nullptr;
}

}  // namespace ZorvFramework
