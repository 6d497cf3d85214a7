/*
 * Expands SVG templates whose directives are written as XML comments. Load parses a file once into
 * a tree of nodes and caches it; Run walks that tree, evaluates expressions and appends to an
 * output string. An include is loaded when it is reached, run with the same variables, and
 * stripped of its outer svg element by InnerSvg. Expand starts the walk on its own copy of the
 * variables, so nothing a template sets reaches the caller.
 */
#include "Template.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace artbake {

// One element of a parsed template. Expressions are kept as text and evaluated at each visit, so a
// tree does not depend on variables and can serve many expansions. conditions and branches run in
// parallel, one condition per body.
struct TemplateLibrary::Node {
  enum class Kind { Block, Text, Subst, Let, Default, For, If, Include };
  Kind kind = Kind::Block;
  std::string text;   // Text; Subst, Let, Default, For: expression; Include: path pattern
  std::string name;   // Let, Default, For: the variable
  std::string until;  // For: end expression
  int line = 0;
  std::vector<Node> children;               // Block, For
  std::vector<std::string> conditions;      // If: one per branch, "" for else
  std::vector<std::vector<Node>> branches;  // If: the bodies
};

namespace {

std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  // Blank input has no first character to keep, so it is handled apart from substr.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Splits "name = expr" of let, default and for.
void SplitAssign(const std::string& body, std::string& name, std::string& expr, const std::string& where) {
  // Splits at the first '=', so the expression may contain comparisons: "wide = w == 240" gives
  // the name "wide" and the expression "w == 240".
  size_t eq = body.find('=');
  if (eq == std::string::npos) throw std::runtime_error(where + ": '=' expected in '" + body + "'");
  name = Trim(body.substr(0, eq));
  expr = Trim(body.substr(eq + 1));
}

// Text with ${...} substitutions becomes Text and Subst nodes.
void AddText(std::vector<TemplateLibrary::Node>& into, const std::string& text, int line) {
  using Node = TemplateLibrary::Node;
  size_t p = 0;
  while (p < text.size()) {
    size_t s = text.find("${", p);
    if (s == std::string::npos) s = text.size();
    if (s > p) {
      Node t;
      t.kind = Node::Kind::Text;
      t.text = text.substr(p, s - p);
      t.line = line;
      into.push_back(std::move(t));
    }
    if (s == text.size()) break;
    size_t e = text.find('}', s);
    if (e == std::string::npos) throw std::runtime_error("line " + std::to_string(line) + ": unclosed ${");
    Node x;
    x.kind = Node::Kind::Subst;
    x.text = text.substr(s + 2, e - s - 2);
    x.line = line + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(s), '\n'));
    into.push_back(std::move(x));
    p = e + 1;
  }
}

}  // namespace

// The returned reference stays valid after the lock is released, because the map owns the tree
// through a pointer and later insertions do not move it. A file that changes after its first load
// is not read again. Load does not follow includes, so it never takes the mutex twice.
const TemplateLibrary::Node& TemplateLibrary::Load(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  auto found = cache_.find(file);
  if (found != cache_.end()) return *found->second;

  const std::string src = ReadFile(file);
  auto root = std::make_unique<Node>();
  // Stack of open blocks: the node whose children receive new nodes.
  struct Open {
    // These raw pointers stay valid because new nodes go only into the innermost open list; the
    // list that holds an open node does not grow until that block is closed.
    Node* node;
    std::vector<Node>* into;
  };
  std::vector<Open> stack{{root.get(), &root->children}};
  size_t p = 0;
  int line = 1;
  auto where = [&] { return file.string() + ":" + std::to_string(line); };
  while (p < src.size()) {
    size_t s = src.find("<!--#", p);
    std::string text = src.substr(p, (s == std::string::npos ? src.size() : s) - p);
    AddText(*stack.back().into, text, line);
    // Counted after AddText, which needs the line where the text starts.
    line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (s == std::string::npos) break;
    size_t e = src.find("-->", s);
    if (e == std::string::npos) throw std::runtime_error(where() + ": unclosed directive");
    std::string body = Trim(src.substr(s + 5, e - s - 5));
    p = e + 3;
    size_t sp = body.find_first_of(" \t");
    std::string word = body.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : Trim(body.substr(sp));
    Node n;
    n.line = line;
    if (word == "let" || word == "default") {
      n.kind = word == "let" ? Node::Kind::Let : Node::Kind::Default;
      SplitAssign(rest, n.name, n.text, where());
      stack.back().into->push_back(std::move(n));
    } else if (word == "include") {
      n.kind = Node::Kind::Include;
      n.text = rest;
      stack.back().into->push_back(std::move(n));
    } else if (word == "for") {
      n.kind = Node::Kind::For;
      std::string range;
      SplitAssign(rest, n.name, range, where());
      // Splits "0 .. 5" into a start and an end expression; both may use variables.
      size_t dots = range.find("..");
      if (dots == std::string::npos) throw std::runtime_error(where() + ": 'a .. b' expected");
      n.text = Trim(range.substr(0, dots));
      n.until = Trim(range.substr(dots + 2));
      auto& into = *stack.back().into;
      into.push_back(std::move(n));
      // The address is taken after the push, since growing the vector may move its nodes.
      stack.push_back({&into.back(), &into.back().children});
    } else if (word == "if") {
      n.kind = Node::Kind::If;
      n.conditions.push_back(rest);
      n.branches.emplace_back();
      auto& into = *stack.back().into;
      into.push_back(std::move(n));
      stack.push_back({&into.back(), &into.back().branches.back()});
    } else if (word == "elif" || word == "else") {
      if (stack.size() < 2 || stack.back().node->kind != Node::Kind::If)
        throw std::runtime_error(where() + ": " + word + " without if");
      Node* ifNode = stack.back().node;
      // An empty condition marks else, which Run accepts without evaluating it.
      ifNode->conditions.push_back(word == "else" ? std::string() : rest);
      ifNode->branches.emplace_back();
      // The if block stays open on the stack; only the target for new nodes moves to the new
      // branch. Adding a branch may move the earlier ones, so the pointer is taken afresh.
      stack.back().into = &ifNode->branches.back();
    } else if (word == "end") {
      if (stack.size() < 2) throw std::runtime_error(where() + ": end without a block");
      stack.pop_back();
    } else {
      throw std::runtime_error(where() + ": unknown directive '" + word + "'");
    }
  }
  // Only the root may be left; anything more is a for or if without its end.
  if (stack.size() != 1) throw std::runtime_error(file.string() + ": a block is not closed with <!--#end-->");
  return *cache_.emplace(file, std::move(root)).first->second;
}

// env is shared by reference through blocks, loops and includes, so a variable set in an included
// file is still set afterwards in the file that includes it. depth counts includes, not blocks.
void TemplateLibrary::Run(const Node& node, const std::filesystem::path& file, Env& env, const HostFunctions& host,
                          std::string& out, int depth) {
  auto eval = [&](const std::string& expr) {
    try {
      return Evaluate(expr, env, host);
    } catch (const std::exception& e) {
      throw std::runtime_error(file.string() + ":" + std::to_string(node.line) + ": " + e.what());
    }
  };
  switch (node.kind) {
    case Node::Kind::Block:
      for (const Node& c : node.children) Run(c, file, env, host, out, depth);
      break;
    case Node::Kind::Text:
      out += node.text;
      break;
    case Node::Kind::Subst:
      out += eval(node.text).Text();
      break;
    case Node::Kind::Let:
      env[node.name] = eval(node.text);
      break;
    case Node::Kind::Default:
      // An existing value wins, so a template can state fallbacks that a recipe or an including
      // file overrides. The expression is not evaluated in that case.
      if (!env.count(node.name)) env[node.name] = eval(node.text);
      break;
    case Node::Kind::For: {
      // Bounds are rounded and evaluated once, before the first round. The end is excluded, unlike
      // "each" in recipes: 0 .. 3 runs with 0, 1 and 2. The variable keeps its last value after
      // the loop.
      long a = std::lround(eval(node.text).AsNumber());
      long b = std::lround(eval(node.until).AsNumber());
      for (long i = a; i < b; ++i) {
        env[node.name] = Value::Num(static_cast<double>(i));
        for (const Node& c : node.children) Run(c, file, env, host, out, depth);
      }
      break;
    }
    case Node::Kind::If:
      // The first branch whose condition holds is run and the rest are not evaluated. If none
      // holds, nothing is written.
      for (size_t b = 0; b < node.branches.size(); ++b) {
        if (node.conditions[b].empty() || eval(node.conditions[b]).Truthy()) {
          for (const Node& c : node.branches[b]) Run(c, file, env, host, out, depth);
          break;
        }
      }
      break;
    case Node::Kind::Include: {
      // Stops files that include themselves, directly or in a circle, before the recursion
      // exhausts the stack.
      if (depth > 16) throw std::runtime_error(file.string() + ": includes nested too deeply");
      std::vector<Node> parts;
      // The path may contain substitutions, evaluated here at each visit, so one directive can
      // pick different files. It is relative to the file that contains it, not to the top
      // template.
      AddText(parts, node.text, node.line);
      std::string path;
      for (const Node& part : parts) path += part.kind == Node::Kind::Text ? part.text : eval(part.text).Text();
      std::filesystem::path target = file.parent_path() / path;
      // Collected separately, because InnerSvg has to see the whole included text to find its
      // outer element.
      std::string inner;
      Run(Load(target), target, env, host, inner, depth + 1);
      out += InnerSvg(inner);
      break;
    }
  }
}

// Defaulted here, where Node is complete, since deleting the cached trees needs the full type.
TemplateLibrary::TemplateLibrary() = default;
TemplateLibrary::~TemplateLibrary() = default;

std::string TemplateLibrary::Expand(const std::filesystem::path& file, Env env, const HostFunctions& host) {
  std::string out;
  Run(Load(file), file, env, host, out, 0);
  return out;
}

// Searching for the last closing tag keeps nested svg elements intact. Text without a complete svg
// element is returned unchanged, so plain fragments can be included too.
std::string InnerSvg(const std::string& svg) {
  size_t open = svg.find("<svg");
  if (open == std::string::npos) return svg;
  size_t body = svg.find('>', open);
  size_t close = svg.rfind("</svg>");
  if (body == std::string::npos || close == std::string::npos || close < body) return svg;
  return svg.substr(body + 1, close - body - 1);
}

}  // namespace artbake
