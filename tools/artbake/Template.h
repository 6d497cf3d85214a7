#pragma once
// SVG templates: plain SVG with ${expression} substitutions and directives in
// comments, so that a source stays a readable (and viewable) SVG file:
//   <!--#default name = expr-->  sets name unless the recipe gave it
//   <!--#let name = expr-->      sets name
//   <!--#for i = a .. b-->...<!--#end-->            i from a up to b - 1
//   <!--#if expr-->...<!--#elif expr-->...<!--#else-->...<!--#end-->
//   <!--#include path/${var}.svg-->                 relative to this file; the
//        included file's own <svg> wrapper is dropped, its content kept.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Expr.h"

namespace artbake {

class TemplateLibrary {
 public:
  TemplateLibrary();
  ~TemplateLibrary();
  // Expands a template file with the variables; throws with file and line on error.
  std::string Expand(const std::filesystem::path& file, Env env, const HostFunctions& host);

  struct Node;

 private:
  const Node& Load(const std::filesystem::path& file);
  void Run(const Node& node, const std::filesystem::path& file, Env& env, const HostFunctions& host, std::string& out,
           int depth);

  std::mutex mutex_;
  std::map<std::filesystem::path, std::unique_ptr<Node>> cache_;
};

// The body of an SVG document without its XML prolog and outer <svg> element.
std::string InnerSvg(const std::string& svg);

}  // namespace artbake
