/*
 * Turns the recipe files below a folder into one flat list of drawing jobs. For each file
 * LoadRecipes reads the shared variables, lays every sprite entry over the defaults, repeats it
 * where a range is given, and then adds the scenes; both routes end in MakeJob, which checks the
 * entry and fills in the job. Variables are layered: recipe first, then loop or scene values, then
 * the entry's own, and last the name and size. Nothing is drawn here, and a problem in a recipe is
 * thrown with the recipe's path in front.
 */
#include "Recipe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace artbake {

namespace {

using nlohmann::ordered_json;

// The ordered JSON type keeps keys as written in the file, which AddVars relies on when one
// variable uses an earlier one.
ordered_json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  try {
    return ordered_json::parse(in);
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// "${expr}" inside a recipe string, evaluated against env.
std::string Interpolate(const std::string& text, const Env& env) {
  std::string out;
  size_t p = 0;
  while (p < text.size()) {
    size_t s = text.find("${", p);
    if (s == std::string::npos) {
      out += text.substr(p);
      break;
    }
    // The first closing brace ends the expression, so an expression cannot itself contain one.
    size_t e = text.find('}', s);
    if (e == std::string::npos) throw std::runtime_error("unclosed ${ in '" + text + "'");
    out += text.substr(p, s - p);
    // The host function table is empty here, so recipe strings can use the built-in functions but
    // none that the host adds. With i = 3, "img_avatar${i}" becomes "img_avatar3".
    out += Evaluate(text.substr(s + 2, e - s - 2), env, {}).Text();
    p = e + 1;
  }
  return out;
}

// Text is interpolated first and classified afterwards, so "${n}" with n = 5 ends up as a number
// again and not as the string "5".
Value ToValue(const ordered_json& j, const Env& env) {
  if (j.is_number()) return Value::Num(j.get<double>());
  if (j.is_boolean()) return Value::Num(j.get<bool>() ? 1 : 0);
  if (j.is_string()) return Value::FromText(Interpolate(j.get<std::string>(), env));
  throw std::runtime_error("a variable must be a number, a boolean or a text: " + j.dump());
}

// When into and context are the same Env, a variable can use those written before it. When they
// differ, as in MakeJob, the new variables see only the context and not one another.
void AddVars(Env& into, const ordered_json& vars, const Env& context) {
  if (vars.is_null()) return;
  if (!vars.is_object()) throw std::runtime_error("\"vars\" must be an object");
  for (const auto& [k, v] : vars.items()) into[k] = ToValue(v, context);
}

// The accepted keys of an entry; a misspelt one stops the load instead of being ignored. A new
// field must be added here as well as read in MakeJob. "note" is accepted but not read.
const std::set<std::string>& EntryFields() {
  static const std::set<std::string> fields{"name",  "svg",    "emoji", "w",    "h",       "border", "pivot", "vars",
                                            "atlas", "folder", "pad",   "each", "preview", "note",   "stage"};
  return fields;
}

// One sprite entry (already merged with the defaults) into a job.
Job MakeJob(const ordered_json& e, const Env& base, const std::string& atlas, const std::string& folder,
            const std::filesystem::path& dir, const std::filesystem::path& root, const std::string& origin) {
  for (const auto& [k, v] : e.items())
    if (!EntryFields().count(k)) throw std::runtime_error("unknown field \"" + k + "\" in " + e.dump());
  Job job;
  job.origin = origin;
  job.vars = base;
  if (!e.contains("name")) throw std::runtime_error("a sprite without a name: " + e.dump());
  job.name = Interpolate(e["name"].get<std::string>(), base);
  job.atlas = e.contains("atlas") ? e["atlas"].get<std::string>() : atlas;
  // The entry's folder wins, then the recipe's, then a default by atlas: none gives "textures",
  // "ui" gives "sprites/ui". A preview overrides all of these below.
  std::string dirOut = e.contains("folder") ? e["folder"].get<std::string>()
                       : !folder.empty()    ? folder
                       : job.atlas.empty()  ? std::string("textures")
                                            : "sprites/" + job.atlas;
  job.preview = e.value("preview", false);
  // A preview is put in stage 2 whatever "stage" the entry states.
  job.stage = job.preview ? 2 : e.value("stage", 0);
  if (job.preview) dirOut = "previews";
  job.file = dirOut + "/" + job.name + ".png";
  job.pad = e.value("pad", 0.0);
  // Emoji is tested before svg, so an entry can name an emoji even when the defaults supply an
  // SVG. Its size is optional, unlike that of an SVG.
  if (e.contains("emoji")) {
    job.emoji = e["emoji"].get<std::string>();
    job.w = e.value("w", 136);
    job.h = e.value("h", 128);
  } else if (e.contains("svg")) {
    std::string svg = Interpolate(e["svg"].get<std::string>(), base);
    // Paths are relative to the recipe, or to the art folder when they start with "/".
    job.svg = svg.starts_with("/") ? root / svg.substr(1) : dir / svg;
    if (!e.contains("w") || !e.contains("h")) throw std::runtime_error(job.name + ": an SVG sprite needs w and h");
    job.w = e["w"].get<int>();
    job.h = e["h"].get<int>();
  } else {
    throw std::runtime_error(job.name + ": neither \"svg\" nor \"emoji\"");
  }
  if (e.contains("border")) {
    auto b = e["border"];
    if (!b.is_array() || b.size() != 4) throw std::runtime_error(job.name + ": border is [left, bottom, right, top]");
    for (size_t i = 0; i < 4; ++i) job.border[i] = b[i].get<int>();
  }
  if (e.contains("pivot")) {
    job.pivot[0] = e["pivot"][0].get<double>();
    job.pivot[1] = e["pivot"][1].get<double>();
  }
  // The entry's variables are evaluated against base, so they cannot refer to name, w or h. Those
  // three are set afterwards and replace any variables of the same name, so the template sees the
  // job's real values.
  AddVars(job.vars, e.value("vars", ordered_json()), base);
  job.vars["name"] = Value::Str(job.name);
  job.vars["w"] = Value::Num(job.w);
  job.vars["h"] = Value::Num(job.h);
  return job;
}

// Fields of the entry replace the defaults whole, except "vars", which is merged key by key.
// Defaults of top = 1, n = 1 and an entry with n = 2 give top = 1, n = 2; a border is replaced as
// a unit.
ordered_json Merge(const ordered_json& defaults, const ordered_json& entry) {
  ordered_json out = defaults.is_object() ? defaults : ordered_json::object();
  for (const auto& [k, v] : entry.items()) {
    if (k == "vars" && out.contains("vars")) {
      for (const auto& [vk, vv] : v.items()) out["vars"][vk] = vv;
    } else {
      out[k] = v;
    }
  }
  return out;
}

// Scenes come from the catalogue: one job per row, its variables the row's
// landscape, light and season tables, plus "variant", the row's count among
// earlier rows of the same landscape (so repeated landscapes change feature).
void AddScenes(const ordered_json& s, Env base, const std::filesystem::path& dir, const std::filesystem::path& root,
               const std::string& origin, std::vector<Job>& jobs) {
  ordered_json catalogue = ReadJson(dir / s["catalogue"].get<std::string>());
  std::map<std::string, int> seen;
  const int variants = s.value("variants", 3);
  // Further pictures drawn the same way, each row naming its own picture, folder and variant.
  for (const auto& row : s.value("extra", ordered_json::array())) {
    ordered_json r = row;
    // The loop below reads an id from every row. The seed derived from this 0 is replaced further
    // down by the row's own seed, or 1.
    r["id"] = 0;
    catalogue.push_back(r);
  }
  for (const auto& row : catalogue) {
    Env env = base;
    const std::string landscape = row["landscape"], light = row["light"], season = row["season"];
    const std::pair<const char*, const std::string*> tables[] = {
        {"landscapes", &landscape}, {"lights", &light}, {"seasons", &season}};
    for (const auto& [table, keyPtr] : tables) {
      const std::string& key = *keyPtr;
      if (!s[table].contains(key)) throw std::runtime_error(origin + ": no " + table + " entry for \"" + key + "\"");
      // The tables are applied in the order landscape, light, season into the same Env, so a later
      // table can use or override values of an earlier one.
      AddVars(env, s[table][key], env);
    }
    env["id"] = Value::Num(row["id"].get<int>());
    // Set after the tables, so these names override table entries. The seed depends on the id
    // alone: id 4 gives 4 * 7 + 3 = 31, whatever the row's position.
    env["seed"] = Value::Num(row["id"].get<int>() * 7 + 3);
    env["landscape"] = Value::Str(landscape);
    env["light"] = Value::Str(light);
    env["season"] = Value::Str(season);
    const bool extra = row.contains("name");
    // With 3 variants, the rows of one landscape get 0, 1, 2, 0 and so on. A row with its own name
    // takes its stated variant and leaves the count untouched, so adding one does not shift the
    // others.
    env["variant"] = Value::Num(extra ? row.value("variant", 0) : seen[landscape]++ % variants);
    if (extra) env["seed"] = Value::Num(row.value("seed", 1));
    // The scene name is shared by all unnamed rows and is interpolated in MakeJob; it needs an
    // expression such as "${id}" to differ per row, or the duplicate check in LoadRecipes fails.
    ordered_json entry = {{"name", extra ? row["name"] : s["name"]}, {"svg", s["svg"]}, {"w", s["w"]}, {"h", s["h"]}};
    if (extra && row.contains("folder")) entry["folder"] = row["folder"];
    jobs.push_back(MakeJob(entry, env, s.value("atlas", ""), s.value("folder", ""), dir, root, origin));
  }
}

}  // namespace

std::vector<Job> LoadRecipes(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().string().ends_with(".recipe.json")) files.push_back(entry.path());
  // Directory iteration has no defined order; sorting makes the job order the same on every run.
  std::sort(files.begin(), files.end());

  std::vector<Job> jobs;
  for (const auto& file : files) {
    const std::string origin = std::filesystem::relative(file, root).string();
    try {
      ordered_json r = ReadJson(file);
      const std::filesystem::path dir = file.parent_path();
      Env base;
      AddVars(base, r.value("vars", ordered_json()), base);
      const std::string atlas = r.value("atlas", "");
      const std::string folder = r.value("folder", "");
      const ordered_json defaults = r.value("defaults", ordered_json::object());
      for (const auto& raw : r.value("sprites", ordered_json::array())) {
        ordered_json e = Merge(defaults, raw);
        if (e.contains("each")) {
          int from = e["each"][0], to = e["each"][1];
          // Both ends are included: [1, 12] makes 12 jobs. The loop value i reaches the job's
          // variables too, so the template can use it as well as the recipe.
          for (int i = from; i <= to; ++i) {
            Env env = base;
            env["i"] = Value::Num(i);
            ordered_json one = e;
            one.erase("each");
            jobs.push_back(MakeJob(one, env, atlas, folder, dir, root, origin));
          }
        } else {
          jobs.push_back(MakeJob(e, base, atlas, folder, dir, root, origin));
        }
      }
      if (r.contains("scenes")) AddScenes(r["scenes"], base, dir, root, origin, jobs);
    } catch (const std::exception& e) {
      throw std::runtime_error(origin + ": " + e.what());
    }
  }
  // Names must be unique over all recipes, even across atlases and folders. emplace keeps the
  // first entry, so the message can give both origins.
  std::map<std::string, std::string> names;
  for (const Job& j : jobs) {
    auto [it, fresh] = names.emplace(j.name, j.origin);
    if (!fresh)
      throw std::runtime_error("sprite \"" + j.name + "\" is named twice (" + it->second + ", " + j.origin + ")");
  }
  return jobs;
}

}  // namespace artbake
