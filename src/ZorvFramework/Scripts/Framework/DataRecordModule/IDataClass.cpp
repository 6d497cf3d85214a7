#include "ZorvFramework/Scripts/Framework/DataRecordModule/IDataClass.h"

#include "Engine/Core/Format.h"

namespace ZorvFramework {

std::string IDataClass::ToString() const {
  const Kivra::FieldTable* fields = DataFields();
  if (!fields) return "";
  std::string out;
  Kivra::FieldContext ctx;
  fields->ForEach([&](const Kivra::FieldTable::Field& f) {
    // The table is the most derived class's: hand it that object.
    Kivra::Value v = f.write(dynamic_cast<const void*>(this), ctx);
    out += Kivra::Format("[name={0},value={1}]", f.name, v.IsString() ? v.AsString() : Kivra::Json::Write(v));
  });
  return out;
}

}  // namespace ZorvFramework
