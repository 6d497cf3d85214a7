/*
 * Turns template data into live nodes in two stages. Expansion resolves includes and patches into
 * one self-contained tree and marks with scope numbers which file a reference path was written in.
 * Instantiation builds nodes and components under an inactive root, reads the fields, resolves the
 * reference paths, and only then calls OnFieldsLoaded, attaches the root to its parent and
 * activates it. Clone keeps the same order but starts from a live node. Errors in the data are
 * gathered rather than thrown, so one run can report many, and a tree with such errors is not
 * returned.
 */
#include "Engine/Scene/Template.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Log.h"

namespace Kivra {

// Internal keys of an expanded tree. A reference path is relative to the root
// of the file it was written in, so the expansion marks each included file's
// root with a scope number ("$scope" on the node), a component with the scope
// of its fields, and any field that an includer overrode with the includer's
// ("$scopes"). The root lists each scope's file ("$files") for the errors.
namespace {
constexpr std::string_view kScope = "$scope";
constexpr std::string_view kScopes = "$scopes";
constexpr std::string_view kFiles = "$files";

bool IsInternal(std::string_view key) { return !key.empty() && key[0] == '$'; }

std::string Join(const std::string& where, std::string_view part) {
  return where.empty() ? std::string(part) : where + "." + std::string(part);
}

// Gives, for example, "menu: children[0](Title).layer: expected an integer"; the place is left out
// when empty, as it is for a file's root.
std::string Located(const std::string& file, const std::string& where, const std::string& message) {
  return where.empty() ? file + ": " + message : file + ": " + where + ": " + message;
}

// ---- expansion ------------------------------------------------------------

struct Expander {
  const TemplateLookup& lookup;
  Expansion& result;
  std::vector<std::string> stack;  // names being expanded, outermost first
  // The index is the scope: files[0] is the file being expanded, and each include appends an
  // entry, even for a template included before, because each occurrence has a root of its own.
  std::vector<std::string> files;  // by scope
  std::set<std::string> seen;

  void Error(const std::string& file, const std::string& where, const std::string& message) {
    result.errors.push_back(Located(file, where, message));
  }

  static std::string NodeWhere(const std::string& where, size_t index, const Value& child) {
    std::string w = Join(where, fmt::format("children[{}]", index));
    if (const Value* n = child.IsObject() ? child.Find("name") : nullptr; n && n->IsString())
      w += "(" + n->AsString() + ")";
    return w;
  }

  bool CheckSimple(std::string_view key, const Value& v, const std::string& file, const std::string& where) {
    auto bad = [&](const char* what) {
      Error(file, Join(where, key), what);
      return false;
    };
    if (key == "name" || key == "tag") return v.IsString() ? true : bad("expected a text");
    if (key == "active") return v.IsBool() ? true : bad("expected true or false");
    if (key == "layer") return v.IsInt() ? true : bad("expected an integer");
    // position, rotation, scale
    if (!v.IsArray() || v.Size() != 3) return bad("expected 3 numbers");
    for (auto& e : v.Items())
      if (!e.IsNumber()) return bad("expected 3 numbers");
    return true;
  }

  // Walks down by child name, the first match winning. Empty and "." parts are skipped, so "", "."
  // and "/" give the root and "a//b" equals "a/b". The pointer leads into the tree and holds only
  // until the arrays above it change.
  static Value* FindPath(Value& root, std::string_view path) {
    Value* node = &root;
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      Value* children = node->Find("children");
      Value* next = nullptr;
      if (children && children->IsArray())
        for (auto& c : children->Items())
          if (const Value* n = c.Find("name"); n && n->IsString() && n->AsString() == part) {
            next = &c;
            break;
          }
      if (!next) return nullptr;
      node = next;
    }
    return node;
  }

  // Each entry merges into the first component of its type on the target, or is appended. Entries
  // appended a moment ago count too, so two of one type in the same list end as one component, the
  // later fields winning.
  bool MergeComponents(Value& target, const Value& list, const std::string& file, const std::string& where, int scope) {
    if (!list.IsArray()) {
      Error(file, Join(where, "components"), "expected an array");
      return false;
    }
    bool ok = true;
    Value& into = target["components"];
    if (!into.IsArray()) into = Value::Array();
    for (size_t i = 0; i < list.Size(); ++i) {
      const Value& comp = list[i];
      const std::string cw = Join(where, fmt::format("components[{}]", i));
      const Value* type = comp.IsObject() ? comp.Find("type") : nullptr;
      if (!type || !type->IsString()) {
        Error(file, cw, "a component needs a \"type\"");
        ok = false;
        continue;
      }
      if (!FindComponentType(type->AsString())) {
        Error(file, cw + ".type", "unknown component type \"" + type->AsString() + "\"");
        ok = false;
        continue;
      }
      for (auto& [k, v] : comp.Members())
        if (IsInternal(k)) {
          Error(file, cw, "unknown field \"" + k + "\"");
          ok = false;
        }
      Value* existing = nullptr;
      for (auto& c : into.Items())
        if (const Value* t = c.Find("type"); t && t->AsString() == type->AsString()) {
          existing = &c;
          break;
        }
      if (!existing) {
        Value copy = comp;
        // Scope 0 is left unwritten; readers take a component without a mark as scope 0.
        if (scope != 0) copy[kScope] = scope;
        into.Push(std::move(copy));
        continue;
      }
      // Field by field; a field remembers whose file set it.
      const Value* own = existing->Find(kScope);
      const int64_t compScope = own ? own->AsInt() : 0;
      for (auto& [k, v] : comp.Members()) {
        if (k == "type") continue;
        (*existing)[k] = v;
        Value* scopes = existing->Find(kScopes);
        // A component from scope 1 whose "target" is overridden by the file of scope 0 gets
        // $scopes {"target": 0}; its other fields stay in scope 1. When the component's own scope
        // sets the field, the mark goes, and an emptied $scopes with it.
        if (scope != compScope) {
          (*existing)[kScopes][k] = scope;
        } else if (scopes) {
          scopes->Members().erase(k);
          if (scopes->Members().empty()) existing->Members().erase(std::string(kScopes));
        }
      }
    }
    return ok;
  }

  // Lays `ov`'s keys over `target`: plain keys replace, components merge by
  // type, children append.
  bool Override(Value& target, const Value& ov, const std::string& file, const std::string& where, int scope,
                bool inPatch) {
    if (!ov.IsObject()) {
      Error(file, where, "expected a node object");
      return false;
    }
    bool ok = true;
    for (auto& [k, v] : ov.Members()) {
      if (k == "include" || k == "patch") {
        if (inPatch) {
          Error(file, Join(where, k), "not allowed in a patch; include in a child instead");
          ok = false;
        }
        continue;
      }
      if (k == "name" || k == "tag" || k == "active" || k == "layer" || k == "position" || k == "rotation" ||
          k == "scale") {
        if (CheckSimple(k, v, file, where))
          target[k] = v;
        else
          ok = false;
      } else if (k == "components") {
        // The call stands before && so that it still runs, and reports its errors, after an
        // earlier key has failed.
        ok = MergeComponents(target, v, file, where, scope) && ok;
      } else if (k == "children") {
        if (!v.IsArray()) {
          Error(file, Join(where, "children"), "expected an array");
          ok = false;
          continue;
        }
        Value& into = target["children"];
        if (!into.IsArray()) into = Value::Array();
        for (size_t i = 0; i < v.Size(); ++i) {
          auto child = Node(v[i], file, NodeWhere(where, i, v[i]), scope);
          if (child)
            into.Push(std::move(*child));
          else
            ok = false;
        }
      } else {
        Error(file, where, "unknown field \"" + k + "\"");
        ok = false;
      }
    }
    return ok;
  }

  // Expands one node. Without an include its keys are laid over an empty object, which checks and
  // copies them. With one, the order is the included tree, then the patches, then this node's own
  // keys, so the own keys win and patches cannot reach children added here. Returns nothing if a
  // part failed, with the errors already recorded.
  std::optional<Value> Node(const Value& node, const std::string& file, const std::string& where, int scope) {
    if (!node.IsObject()) {
      Error(file, where, "expected a node object");
      return std::nullopt;
    }
    const Value* inc = node.Find("include");
    if (!inc) {
      bool ok = true;
      if (node.Find("patch")) {
        Error(file, Join(where, "patch"), "a patch needs an include");
        ok = false;
      }
      Value out = Value::Object();
      ok = Override(out, node, file, where, scope, false) && ok;
      if (!ok) return std::nullopt;
      return out;
    }
    const std::string iw = Join(where, "include");
    if (!inc->IsString() || inc->AsString().empty()) {
      Error(file, iw, "expected a template name");
      return std::nullopt;
    }
    const std::string& name = inc->AsString();
    const std::string key = AssetKey(name);
    // Only the names now being expanded count, so the same template may be included twice side by
    // side. With a including b and b including a, the message ends in "a -> b -> a".
    if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
      std::string chain;
      for (auto& s : stack) chain += s + " -> ";
      Error(file, iw, "include cycle: " + chain + key);
      return std::nullopt;
    }
    // The source is used by reference while its own includes are looked up, so a lookup must keep
    // earlier results valid during later calls.
    const TemplateSource* src = lookup(name);
    if (!src) {
      Error(file, iw, "no template \"" + name + "\"");
      return std::nullopt;
    }
    // Recorded before the expansion, so a template with errors is among the includes too.
    seen.insert(src->name.empty() ? name : src->name);
    // Scopes are numbered in order of inclusion: the first include gets 1, one nested in it 2, the
    // next beside it 3.
    const int inner = int(files.size());
    files.push_back(src->file);
    stack.push_back(key);
    auto base = Node(src->tree, src->file, "", inner);
    stack.pop_back();
    if (!base) {
      Error(file, iw, "\"" + name + "\" has errors");
      return std::nullopt;
    }
    Value out = std::move(*base);
    out[kScope] = inner;
    bool ok = true;
    if (const Value* patch = node.Find("patch")) {
      if (!patch->IsObject()) {
        Error(file, Join(where, "patch"), "expected an object of node paths");
        ok = false;
      } else {
        for (auto& [path, ov] : patch->Members()) {
          const std::string pw = Join(where, "patch[\"" + path + "\"]");
          Value* target = FindPath(out, path);
          if (!target) {
            Error(file, pw, "no node at \"" + path + "\" in \"" + name + "\"");
            ok = false;
            continue;
          }
          // Uses the includer's scope: paths in a patch are relative to the root of the file that
          // wrote the patch.
          ok = Override(*target, ov, file, pw, scope, true) && ok;
        }
      }
    }
    ok = Override(out, node, file, where, scope, false) && ok;
    if (!ok) return std::nullopt;
    return out;
  }
};

// ---- instantiation --------------------------------------------------------

struct Builder {
  explicit Builder(const InstantiateOptions& o) : options(o) {}
  const InstantiateOptions& options;
  FieldContext ctx;
  std::vector<std::string> files;
  std::map<int64_t, Kivra::Node*> scopes;
  Own<Kivra::Node> root;
  bool rootActive = true;

  // A component whose fields are still to be read. The value points into the expanded tree, which
  // must outlive the builder.
  struct Pending {
    Component* component;
    const Value* value;
    Kivra::Node* node;
    int64_t scope;
  };
  std::vector<Pending> pending;
  struct Deferred {
    std::string where;
    int64_t scope;
    std::string path;
    std::function<void(Object*)> assign;
  };
  std::vector<Deferred> refs;
  // Set before each field is read: deferRef is given only a path and takes the scope from here.
  int64_t readingScope = 0;

  const std::string& File(int64_t scope) const {
    static const std::string none = "<template>";
    if (scope >= 0 && size_t(scope) < files.size()) return files[size_t(scope)];
    return files.empty() ? none : files[0];
  }

  // With a root named Menu, a node below it reads "Menu/Panel/Title" and the root itself "Menu".
  // Needs root to be set, which Build does when it creates the top node.
  std::string Label(const Kivra::Node* node) const {
    std::string path = node->PathFrom(root.Get());
    return path.empty() ? root->name() : root->name() + "/" + path;
  }

  void Error(int64_t scope, const std::string& where, const std::string& message) {
    ctx.errors.push_back(Located(File(scope), where, message));
  }

  // Creates the node, then its components, then its children, without reading component fields;
  // those wait in pending. A bad key or component is recorded and passed over, so the rest is
  // still checked.
  Kivra::Node* Build(const Value& v, Kivra::Node* parent, int64_t scope) {
    if (!v.IsObject()) {
      Error(scope, parent ? Label(parent) : "", "expected a node object");
      return nullptr;
    }
    if (const Value* s = v.Find(kScope); s && s->IsInt()) scope = s->AsInt();
    const Value* nameV = v.Find("name");
    std::string name = nameV && nameV->IsString() ? nameV->AsString() : "Node";
    Own<Kivra::Node> node;
    if (!parent) {
      node = Kivra::Node::Create(std::move(name), nullptr);
      // Done before components or children are added, so that nothing below is active in the
      // hierarchy until its fields are in. The active flag the template gives the root is kept in
      // rootActive for the end.
      node->SetActive(false);
      root = node;
    } else {
      node = Kivra::Node::Create(std::move(name), parent);
    }
    if (v.Find(kScope)) scopes.emplace(scope, node.Get());
    // Named in errors only: finding the path walks up the tree.
    auto where = [&] { return Label(node.Get()); };
    for (auto& [k, val] : v.Members()) {
      if (k == "name" || k == kScope || k == kFiles || k == "components" || k == "children") continue;
      if (k == "active") {
        if (!val.IsBool()) {
          Error(scope, where() + ".active", "expected true or false");
        } else if (parent) {
          node->SetActive(val.AsBool());
        } else {
          rootActive = val.AsBool();
        }
      } else if (k == "layer") {
        if (val.IsInt())
          node->SetLayer(int(val.AsInt()));
        else
          Error(scope, where() + ".layer", "expected an integer");
      } else if (k == "tag") {
        node->SetTag(val.AsString());
      } else if (k == "position" || k == "rotation" || k == "scale") {
        Vec3 p;
        // A context of its own, so what the codec records is dropped and only the error below,
        // with the node's path, is kept.
        FieldContext vc;
        if (!Codec<Vec3>::Read(p, val, vc)) {
          Error(scope, where() + "." + k, "expected 3 numbers");
        } else if (k == "position") {
          node->SetLocalPosition(p);
        } else if (k == "rotation") {
          node->SetLocalEulerAngles(p);
        } else {
          node->SetLocalScale(p);
        }
      } else if (k == "include" || k == "patch") {
        Error(scope, where() + "." + k, "not expanded; templates ship expanded by the packer");
      } else {
        Error(scope, where(), "unknown field \"" + k + "\"");
      }
    }
    if (const Value* comps = v.Find("components")) {
      if (!comps->IsArray()) {
        Error(scope, where() + ".components", "expected an array");
      } else {
        for (size_t i = 0; i < comps->Size(); ++i) {
          const Value& cv = (*comps)[i];
          const Value* type = cv.IsObject() ? cv.Find("type") : nullptr;
          auto cw = [&] { return fmt::format("{}.components[{}]", where(), i); };
          if (!type || !type->IsString()) {
            Error(scope, cw(), "a component needs a \"type\"");
            continue;
          }
          const ComponentType* ct = FindComponentType(type->AsString());
          if (!ct || !ct->create) {
            Error(scope, cw() + ".type", "unknown component type \"" + type->AsString() + "\"");
            continue;
          }
          const Value* cs = cv.Find(kScope);
          Component* c = node->AddComponent(*ct, false);
          if (c) pending.push_back({c, &cv, node.Get(), cs && cs->IsInt() ? cs->AsInt() : 0});
        }
      }
    }
    if (const Value* children = v.Find("children")) {
      if (!children->IsArray()) {
        Error(scope, where() + ".children", "expected an array");
      } else {
        for (auto& child : children->Items()) Build(child, node.Get(), scope);
      }
    }
    return node.Get();
  }

  void ReadFields() {
    ctx.strict = true;
    ctx.deferRef = [this](const std::string& path, std::function<void(Object*)> assign) {
      // Place and scope are stored with the path, since both have moved on to other fields by the
      // time it is resolved.
      refs.push_back({ctx.where, readingScope, path, std::move(assign)});
    };
    ctx.componentsOf = [](Object* object) {
      std::vector<Object*> out;
      if (auto* n = dynamic_cast<Kivra::Node*>(object))
        for (auto& c : n->components())
          if (c->IsAlive()) out.push_back(c.Get());
      return out;
    };
    ctx.findAsset = options.findAsset ? options.findAsset : FindAssetForField;
    for (auto& p : pending) {
      const Value* scopesV = p.value->Find(kScopes);
      const FieldTable* table = p.component->Type().fields;
      if (!table) continue;
      // As FieldTable::Read names a field, the node's path found once.
      const std::string label = ": " + Label(p.node) + " (" + std::string(p.component->Type().name) + ")";
      for (auto& [k, val] : p.value->Members()) {
        if (k == "type" || IsInternal(k)) continue;
        const Value* fs = scopesV ? scopesV->Find(k) : nullptr;
        // With p.scope 1 and $scopes {"target": 0}, target is read in scope 0 and the other fields
        // in scope 1.
        readingScope = fs && fs->IsInt() ? fs->AsInt() : p.scope;
        const std::string& file = File(readingScope);
        // Builds "menu: Menu/Panel (Image).color" in one string that is reused for each field. The
        // field name is added only once it is known, so an unknown one is reported against the
        // component.
        ctx.where.clear();
        ctx.where.reserve(file.size() + label.size() + 1 + k.size());
        ctx.where.append(file).append(label);
        const FieldTable::Field* f = table->Find(k);
        if (!f) {
          ctx.Error(fmt::format("unknown field \"{}\"", k));
          continue;
        }
        ctx.where.append(".").append(k);
        f->read(static_cast<void*>(p.component), val, ctx);
      }
    }
    ctx.where.clear();
  }

  // Runs after the fields are read and before OnFieldsLoaded. A path from scope 1 starts at the
  // node recorded for scope 1, not at the top of the whole tree; a path that leads nowhere is
  // assigned null.
  void ResolveRefs() {
    for (auto& r : refs) {
      ctx.where = r.where;
      auto it = scopes.find(r.scope);
      Kivra::Node* base = it != scopes.end() ? it->second : root.Get();
      r.assign(base ? base->Find(r.path) : nullptr);
    }
    ctx.where.clear();
  }
};

}  // namespace

// ---- public ---------------------------------------------------------------

Own<Template> Template::Create(std::string name, Value expanded, std::string file) {
  Own<Template> t(new Template());
  t->SetName(std::move(name));
  t->tree_ = std::move(expanded);
  t->file_ = std::move(file);
  return t;
}

Own<Node> Template::Instantiate(Node* parent) const {
  InstantiateOptions options;
  options.file = file_.empty() ? name() : file_;
  return Kivra::Instantiate(tree_, parent, options);
}

Own<Node> Instantiate(std::string_view templateName, Node* parent) {
  Own<Template> t = Assets::Get().Load<Template>(templateName);
  if (!t) {
    Log::Errorf("no template \"{}\"", templateName);
    return {};
  }
  return t->Instantiate(parent);
}

// Builds the tree apart from `parent` and attaches it only when there were no errors, so a failed
// build leaves the parent as it was. With checkOnly the result is empty even on success. Errors go
// to options.errors, or to the log when that is null.
Own<Node> Instantiate(const Value& expanded, Node* parent, const InstantiateOptions& options) {
  Builder b(options);
  if (const Value* files = expanded.IsObject() ? expanded.Find(kFiles) : nullptr; files && files->IsArray())
    for (auto& f : files->Items()) b.files.push_back(f.AsString());
  // files[0] is the top file: options.file wins over the first name in $files, and a tree without
  // $files has just this one entry.
  if (b.files.empty())
    b.files.push_back(options.file.empty() ? "<template>" : options.file);
  else if (!options.file.empty())
    b.files[0] = options.file;

  b.Build(expanded, nullptr, 0);
  if (b.root) {
    // An include at the very top marks the root with scope 1, so scope 0 still has to be added
    // here for the same node; emplace leaves an entry already there alone.
    b.scopes.emplace(0, b.root.Get());
    b.ReadFields();
    b.ResolveRefs();
  }
  if (!b.ctx.ok() || options.checkOnly || !b.root) {
    if (b.root) b.root->DestroyImmediate();
    for (auto& e : b.ctx.errors) {
      if (options.errors)
        options.errors->push_back(e);
      else
        Log::Error(e);
    }
    return {};
  }
  // The fields and references of all components are set by now, so one may read another's here. A
  // throw is logged and the others still get their call.
  for (auto& p : b.pending) {
    try {
      p.component->OnFieldsLoaded();
    } catch (...) {
      Log::CurrentException(fmt::format("{}.OnFieldsLoaded:", p.component->Type().name));
    }
  }
  Own<Node> root = b.root;
  // Parent first, then activation, so that components wake in their final place. False keeps the
  // local placement the template wrote.
  if (parent) root->SetParent(parent, false);
  root->SetActive(b.rootActive);
  return root;
}

// Copies the nodes first and the fields second, as a reference can point to a node or component
// that comes later in the tree. The parent may lie inside the original, because the copy is
// attached only after the walk is done.
Own<Node> Clone(Node* original, Node* parent) {
  if (!original || !original->IsAlive()) return {};
  std::unordered_map<Object*, Object*> copies;
  std::vector<std::pair<Component*, Component*>> pending;  // original, copy

  auto copyNode = [&](auto& self, Node* from, Node* to) -> void {
    copies[from] = to;
    to->SetTag(from->tag());
    to->SetLayer(from->layer());
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    for (auto& c : from->components()) {
      if (!c->IsAlive()) continue;
      Component* copy = to->AddComponent(c->Type(), false);
      if (!copy) continue;
      copies[c.Get()] = copy;
      pending.emplace_back(c.Get(), copy);
    }
    for (auto& child : from->children()) {
      if (!child->IsAlive()) continue;
      Own<Node> to2 = Node::Create(child->name(), to);
      to2->SetActive(child->activeSelf());
      self(self, child.Get(), to2.Get());
    }
  };

  Own<Node> root = Node::Create(original->name(), nullptr);
  root->SetActive(false);
  copyNode(copyNode, original, root.Get());

  FieldContext ctx;
  // A reference to something inside the original becomes one to its copy; one to an outside
  // object, such as a shared node, stays as it is.
  ctx.remap = [&copies](Object* o) -> Object* {
    auto it = copies.find(o);
    return it == copies.end() ? o : it->second;
  };
  for (auto& [from, to] : pending)
    if (const FieldTable* table = from->Type().fields)
      table->Copy(static_cast<void*>(to), static_cast<const void*>(from), ctx);
  for (auto& [from, to] : pending) {
    try {
      to->OnFieldsLoaded();
    } catch (...) {
      Log::CurrentException(fmt::format("{}.OnFieldsLoaded:", to->Type().name));
    }
  }
  if (parent) root->SetParent(parent, false);
  root->SetActive(original->activeSelf());
  return root;
}

// The tree is set only when there were no errors, but errors and includes are filled either way;
// includes come sorted and without duplicates from the set.
Expansion ExpandTemplate(const TemplateSource& source, const TemplateLookup& lookup) {
  Expansion result;
  Expander e{lookup, result, {}, {source.file}, {}};
  // Puts the template on its own stack, so that including itself is found as a cycle at the first
  // include.
  if (!source.name.empty()) e.stack.push_back(AssetKey(source.name));
  auto tree = e.Node(source.tree, source.file, "", 0);
  if (tree && result.errors.empty()) {
    if (e.files.size() > 1) {
      Value files = Value::Array();
      for (auto& f : e.files) files.Push(f);
      (*tree)[kFiles] = std::move(files);
    }
    result.tree = std::move(*tree);
  }
  result.includes.assign(e.seen.begin(), e.seen.end());
  return result;
}

}  // namespace Kivra
