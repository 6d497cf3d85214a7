#pragma once
// Templates: node trees as data (docs/templates.md gives the format).
//
// A template may include another and override it; the packer expands every
// include and patch, so what ships, and what Instantiate takes, is one plain
// tree. Instantiate builds it inactive and detached, sets the fields, wires the
// references, calls OnFieldsLoaded, then attaches and activates it, so Awake and
// OnEnable run in tree order over a finished tree.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Value.h"
#include "Engine/Scene/Node.h"

namespace Kivra {

class Template final : public Asset {
 public:
  // `file` is named in errors.
  static Own<Template> Create(std::string name, Value expanded, std::string file = {});

  AssetKind kind() const override { return AssetKind::Template; }
  const Value& tree() const { return tree_; }
  const std::string& file() const { return file_; }
  // Null, with the errors logged, when the tree does not fit the components.
  Own<Node> Instantiate(Node* parent = nullptr) const;

 private:
  Template() = default;
  Value tree_;
  std::string file_;
};

struct InstantiateOptions {
  std::string file;  // named in errors
  // Assets named by fields; by default the engine's asset database.
  std::function<Own<Object>(const std::string& name, const std::type_info& type)> findAsset;
  // Collects the errors instead of logging them.
  std::vector<std::string>* errors = nullptr;
  // Builds and wires the tree, then destroys it: no callback runs. The packer
  // checks templates this way.
  bool checkOnly = false;
};

// By the template's name, through the engine's assets.
Own<Node> Instantiate(std::string_view templateName, Node* parent = nullptr);
inline Own<Node> Instantiate(const char* templateName, Node* parent = nullptr) {
  return Instantiate(std::string_view(templateName), parent);
}
// From an expanded tree.
Own<Node> Instantiate(const Value& expanded, Node* parent = nullptr, const InstantiateOptions& options = {});

// Copies a live tree: components through their field tables, references into
// the original remapped into the copy, those outside kept, listeners dropped.
Own<Node> Clone(Node* original, Node* parent = nullptr);

// ---- expansion ------------------------------------------------------------

struct TemplateSource {
  std::string name;
  std::string file;  // named in errors
  Value tree;        // as written, includes and patches and all
};
// Answers a template by name (case-insensitive), or null.
using TemplateLookup = std::function<const TemplateSource*(std::string_view name)>;

struct Expansion {
  Value tree;                         // null when there were errors
  std::vector<std::string> errors;    // each names a file and a field
  std::vector<std::string> includes;  // every template it draws on, directly or not
  bool ok() const { return errors.empty(); }
};

// Resolves includes and patches into one tree. Checks the node keys and that
// every component type exists; the fields are checked by Instantiate.
Expansion ExpandTemplate(const TemplateSource& source, const TemplateLookup& lookup);

}  // namespace Kivra
