#pragma once
// Turns a name into a resource object of the right kind: an entry of the
// asset index decides first, then the name's prefix ("Resources/",
// "NetImage:" ...), the last registered prefix tried first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ResModule/Core/IRes.h"

namespace ZorvFramework {

using ResCreator = std::function<Kivra::Own<IRes>(std::string_view name)>;

class ResFactory {
 public:
  class IResCreatorWrap {
   public:
    virtual ~IResCreatorWrap() = default;
    virtual bool CheckResType(std::string_view name) const = 0;
    virtual Kivra::Own<IRes> CreateRes(std::string_view name) const = 0;
  };
  class ResCreatorWrap : public IResCreatorWrap {
   public:
    ResCreatorWrap(std::string key, ResCreator creator) : m_Key(std::move(key)), m_Creator(std::move(creator)) {}
    bool CheckResType(std::string_view name) const override { return name.starts_with(m_Key); }
    Kivra::Own<IRes> CreateRes(std::string_view name) const override { return m_Creator(name); }

   private:
    std::string m_Key;
    ResCreator m_Creator;
  };
  class AssetResCreatorWrap : public IResCreatorWrap {
   public:
    bool CheckResType(std::string_view name) const override;
    Kivra::Own<IRes> CreateRes(std::string_view name) const override;
  };

  // Null (logged) when nothing knows the name.
  static Kivra::Own<IRes> Create(std::string_view name);
  static Kivra::Own<IRes> Create(std::string_view name, int16_t assetType);
  static void RegisterResCreate(std::string key, ResCreator creator);
  static void RegisterResCreateWarp(std::shared_ptr<IResCreatorWrap> wrap);

 private:
  static void EnsureInit();
};

}  // namespace ZorvFramework
