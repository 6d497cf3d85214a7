// Templates are checked by building each one, and planned into bundles.
#include "Run.h"

#include <fmt/format.h>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Render/Sprite.h"

#include "Nrbf.h"

namespace packer {

// Checks templates by expanding and instantiating them against placeholder assets, then plans them
// into bundles. Resolve answers the asset lookups made while a template is built and notes the
// names asked for; those notes later become the bundle's dependencies. So CheckTemplates must run
// before PlanTemplates, which takes both the references and the expanded payload from it.
// Placeholders are one-pixel images or empty data: enough for a field's type to be checked without
// loading the real asset.
Own<Object> Run::Placeholder(AssetKind kind, const std::string& name, const std::type_info& type) {
  auto pixel = [&] { return Texture::Create(Image(1, 1), {}, name); };
  const bool wantsSprite = type == typeid(Sprite) || type == typeid(SpriteAsset);
  switch (kind) {
    case AssetKind::Template:
      return Template::Create(name, Value::Object());
    case AssetKind::Texture:
      // A lone texture can also fill a sprite field, so the type of the field decides here, not
      // just the kind of the asset.
      return wantsSprite ? Own<Object>(SpriteAsset::Create(Sprite::Of(pixel(), name))) : Own<Object>(pixel());
    case AssetKind::Sprite:
      return SpriteAsset::Create(Sprite::Of(pixel(), name));
    case AssetKind::Atlas:
      return SpriteAtlas::Create(pixel(), {}, name);
    case AssetKind::Text:
    case AssetKind::Binary:
      return TextAsset::Create(name, "", kind);
    case AssetKind::Audio:  // no field type of ours holds one yet
    case AssetKind::Clip:
      return DataAsset::Create(name, Value::Object());
    // A bundle is no value for a field: the result is empty, as Resolve's is for an unknown name.
    case AssetKind::Bundle:
      break;
  }
  return {};
}

void Run::CheckTemplates() {
  TemplateFile* current = nullptr;
  CheckEachTemplate(current);
}

Own<Object> Run::Resolve(TemplateFile& t, const std::string& name, const std::type_info& type) {
  // Noted before the lookup, so names that are not found get in too; PlanTemplates skips those.
  t.refs.insert(name);
  auto it = names_.find(Lower(name));
  if (it != names_.end()) return Placeholder(it->second.kind, name, type);
  // A kind whose bake is missing cannot be checked.
  const bool sprite = type == typeid(Sprite) || type == typeid(SpriteAsset);
  // Limited to the field types that art can fill; an unknown name for another type still gets the
  // empty result below.
  if ((sprite || type == typeid(Texture) || type == typeid(SpriteAtlas)) && !artPresent_) {
    Warn(fmt::format("{}: \"{}\" not checked: no art bake", t.shown, name));
    return Placeholder(sprite                    ? AssetKind::Sprite
                       : type == typeid(Texture) ? AssetKind::Texture
                                                 : AssetKind::Atlas,
                       name, type);
  }
  return {};
}

void Run::CheckEachTemplate(TemplateFile*& current) {
  // Lets a template draw on others by name, whatever the case. The pointers stay good because
  // templates_ does not change during the loop.
  TemplateLookup lookup = [this](std::string_view name) -> const TemplateSource* {
    auto it = templates_.find(Lower(std::string(name)));
    return it == templates_.end() ? nullptr : &it->second.source;
  };
  for (auto& [key, t] : templates_) {
    current = &t;
    Expansion e = ExpandTemplate(t.source, lookup);
    for (auto& err : e.errors) Error(err);
    // A template that failed to expand is not built, which would just add errors that follow from
    // the first.
    if (!e.ok()) continue;
    std::vector<std::string> errors;
    InstantiateOptions options;
    options.file = t.shown;
    options.errors = &errors;
    options.checkOnly = true;
    options.findAsset = [this, &t](const std::string& name, const std::type_info& type) {
      return Resolve(t, name, type);
    };
    Instantiate(e.tree, nullptr, options);
    for (auto& err : errors) Error(err);
    // The expanded tree is what ships. Its hash enters the bundle's key, so a change in a template
    // that others draw on also rebuilds their bundles.
    if (errors.empty()) t.payload = Json::Write(e.tree);
  }
  current = nullptr;
}

void Run::PlanTemplates() {
  std::map<std::string, std::vector<const TemplateFile*>> bundles;
  for (auto& [key, t] : templates_) {
    if (t.name.starts_with("Resources/")) {
      // "Resources/ui/loading" gives the path "ui/loading"; AddResource puts the folder back for
      // the output file.
      const std::string path = t.name.substr(std::string("Resources/").size());
      AddResource(path, path + ".json", AssetKind::Template, t.payload);
    } else {
      bundles[TemplateBundle(t.name)].push_back(&t);
    }
  }
  for (auto& [bundle, list] : bundles) {
    BundlePlan plan;
    plan.name = bundle;
    // A set, so each bundle is named once and in sorted order, which keeps the key the same from
    // run to run.
    std::set<std::string> deps;
    std::string key = "templates " + bundle;
    auto items = std::make_shared<std::vector<BundleItem>>();
    for (auto* t : list) {
      plan.assets.push_back(t->name);
      Value meta = Value::Object();
      meta["file"] = t->shown;
      key += "|" + t->name + " " + t->shown + " " + Sha(t->payload);
      items->push_back({t->name, AssetKind::Template, meta, t->payload});
      for (auto& ref : t->refs) {
        auto it = names_.find(Lower(ref));
        // Left out are references to other templates, to loose files, which have no bundle, and to
        // assets of this same bundle.
        if (it != names_.end() && it->second.kind != AssetKind::Template && !it->second.bundle.empty() &&
            it->second.bundle != bundle)
          deps.insert(it->second.bundle);
      }
    }
    plan.deps.assign(deps.begin(), deps.end());
    // Names only: new content in a texture's bundle does not rebuild the templates using it, but
    // moving the texture to another bundle does.
    for (auto& d : plan.deps) key += "|dep " + d;
    plan.key = Sha(key);
    plan.build = [items](std::vector<BundleItem>& out) {
      out = *items;
      return true;
    };
    plans_.push_back(std::move(plan));
  }
}

}  // namespace packer
