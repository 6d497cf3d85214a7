#pragma once
// One save-data record of type T in a file under the persistent folder's
// "cache/", encrypted by default, with a dirty flag and, when asked, saving
// at the end of every frame that dirtied it, on pause and on quit.
//
//   auto handler = Kivra::Make<DataClassHandler<LoginRecord>>();
//   handler->Load();
//   handler->data()->days = 3;
//   handler->data()->SetDataDirty();
//   handler->Save(false);
#include <memory>
#include <string>
#include <typeinfo>

#include "Engine/Core/Object.h"
#include "ZorvFramework/Scripts/Framework/DataRecordModule/IDataClass.h"

namespace ZorvFramework {

class IDataClassHandler {
 public:
  virtual ~IDataClassHandler() = default;
  virtual void EnableAutoSave() = 0;
  virtual void SetFileName(std::string fileName) = 0;
  virtual void Load() = 0;
  virtual void RefreshDataByDay() = 0;
  virtual IDataClass* GetDataClass() = 0;
  template <class T>
  T* GetData() {
    return dynamic_cast<T*>(GetDataClass());
  }
};

namespace detail {
// The folder of save-data files, made on first use.
const std::string& SaveDataFolder();
// "Namespace::Type" of a type, or the decimal of its stable 32-bit hash.
std::string SaveDataTypeName(const std::type_info& type, bool hashed);
// The record from its file: null when missing, empty or unreadable (logged).
bool ReadRecordText(const std::string& path, bool encrypted, std::string& json);
bool WriteRecordText(const std::string& path, bool encrypted, const std::string& json);
void LogLoadError(const std::string& fileName, const std::string& what);
void LogSaveError(const std::string& what);
void LogFinishError(const std::string& what);
std::string RecordToJson(const Kivra::FieldTable& fields, const void* record, bool* ok);
bool RecordFromJson(const Kivra::FieldTable& fields, void* record, const std::string& json);
}  // namespace detail

// What every handler shares: the listeners of automatic saving.
class DataClassHandlerBase : public Kivra::Object, public IDataClassHandler {
 public:
  bool ENCRY = true;

  void EnableAutoSave() override { SetAutoSave(true); }
  void DisableAutoSave() { SetAutoSave(false); }
  bool autoSave() const { return m_AutoSave; }
  // Registers (or withdraws) the late-update, pause and quit listeners.
  void SetAutoSave(bool on);
  virtual bool Save(bool force) = 0;

  void OnAutoSave() { Save(false); }
  void OnAppQuit() { Save(false); }
  void OnAppPause(bool pause) {
    if (pause) Save(false);
  }

 protected:
  void OnDestroyed() override { SetAutoSave(false); }

 private:
  bool m_AutoSave = false;
};

// T derives IDataClass and has a field table.
template <class T>
class DataClassHandler : public DataClassHandlerBase {
 public:
  T* data() const { return m_Data.get(); }
  IDataClass* GetDataClass() override { return m_Data.get(); }

  // Set these before the first load or save: the path is worked out once.
  void SetFileName(std::string fileName) override { m_FileName = std::move(fileName); }
  void SetFilePathDir(std::string dir) { m_FileDirPath = std::move(dir); }

  const std::string& dataFilePath() {
    if (m_FilePath.empty()) {
      std::string name = m_FileName.empty() ? detail::SaveDataTypeName(typeid(T), ENCRY) : m_FileName;
      m_FilePath = detail::SaveDataFolder() + name + m_FileDirPath;
    }
    return m_FilePath;
  }
  std::string GetDataFilePathByType(const std::type_info& t) const {
    return detail::SaveDataFolder() + detail::SaveDataTypeName(t, ENCRY);
  }

  void Load() override {
    if (m_Data) return;
    try {
      std::string json;
      if (detail::ReadRecordText(dataFilePath(), ENCRY, json)) {
        auto loaded = std::make_unique<T>();
        if (detail::RecordFromJson(T::KivraFields(), loaded.get(), json)) m_Data = std::move(loaded);
      }
      if (!m_Data) Fresh();
    } catch (const std::exception& e) {
      detail::LogLoadError(m_FileName, e.what());
      Fresh();
      return;
    }
    try {
      m_Data->OnDataLoadFinish();
    } catch (const std::exception& e) {
      detail::LogFinishError(e.what());
    }
  }

  void ResetAsNew() {
    Fresh();
    m_Data->OnDataLoadFinish();
  }

  // False when there was nothing to write or the write failed; a failed
  // write leaves the record dirty, so the next save tries again.
  bool Save(bool force) override {
    if (!m_Data || (!m_Data->isDirty() && !force)) return false;
    bool ok = false;
    try {
      std::string json = detail::RecordToJson(T::KivraFields(), m_Data.get(), &ok);
      ok = ok && detail::WriteRecordText(dataFilePath(), ENCRY, json);
    } catch (const std::exception& e) {
      detail::LogSaveError(e.what());
      ok = false;
    }
    if (ok) m_Data->ResetDataDirty();
    return ok;
  }

  void RefreshDataByDay() override {
    if (m_Data) m_Data->RefreshDataByDay();
  }

 private:
  void Fresh() {
    m_Data = std::make_unique<T>();
    m_Data->InitWithDefaultData();
    m_Data->SetDataDirty();
  }

  std::unique_ptr<T> m_Data;
  std::string m_FileName;
  std::string m_FileDirPath;
  std::string m_FilePath;
};

}  // namespace ZorvFramework
