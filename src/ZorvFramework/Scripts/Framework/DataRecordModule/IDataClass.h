#pragma once
// The base of save-data records: a dirty flag beside the data (never part of
// it) and the hooks a record fills in.
#include <string>

#include "Engine/Core/Fields.h"

namespace ZorvFramework {

class DataDirtyRecorder {
 public:
  void SetIsDirty(bool dirty) { m_IsDirty = dirty; }
  bool GetIsDirty() const { return m_IsDirty; }

 private:
  bool m_IsDirty = false;
};

class IDataClass {
 public:
  virtual ~IDataClass() = default;

  bool isDirty() const { return m_DirtyRecorder.GetIsDirty(); }
  void SetDataDirty() { m_DirtyRecorder.SetIsDirty(true); }
  void ResetDataDirty() { m_DirtyRecorder.SetIsDirty(false); }

  // "[name=...,value=...]" for each field of the record's table.
  virtual std::string ToString() const;
  virtual void InitWithDefaultData() {}
  virtual void RefreshDataByDay() {}
  virtual void OnDataLoadFinish() {}

 protected:
  // The record's field table, for ToString; a record returns its own.
  virtual const Kivra::FieldTable* DataFields() const { return nullptr; }

 private:
  DataDirtyRecorder m_DirtyRecorder;
};

}  // namespace ZorvFramework
