#include "Host/Desktop/Journal.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Host/Paths.h"
#include "Host/Service.h"

namespace Host::Desktop {

using Kivra::Value;

namespace {

void WriteTyped(std::string& out, const Value& v);

void WriteMembers(std::string& out, const Value::ObjectType& members) {
  out += '{';
  bool first = true;
  for (auto& [key, member] : members) {
    if (!std::exchange(first, false)) out += ',';
    Kivra::Json::AppendString(out, key);
    out += ':';
    WriteTyped(out, member);
  }
  out += '}';
}

void WriteTyped(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Float:
    case Value::Kind::Double: {
      const double d = v.AsDouble();
      if (!std::isfinite(d)) {
        out += "null";
        return;
      }
      std::string s = v.kind() == Value::Kind::Float ? Kivra::ShortestText(float(d)) : Kivra::ShortestText(d);
      if (s.find_first_of(".eE") == std::string::npos) s += ".0";
      out += s;
      return;
    }
    case Value::Kind::Array: {
      out += '[';
      for (size_t i = 0; i < v.Items().size(); ++i) {
        if (i) out += ',';
        WriteTyped(out, v.Items()[i]);
      }
      out += ']';
      return;
    }
    case Value::Kind::Object:
      WriteMembers(out, v.Members());
      return;
    case Value::Kind::String:
      Kivra::Json::AppendString(out, v.AsString());
      return;
    default:
      out += Kivra::Json::Write(v);
  }
}

}  // namespace

std::string TypedJson(const Value& v) {
  std::string out;
  out.reserve(256);  // a journal line, grown once or not at all
  WriteTyped(out, v);
  return out;
}

Journal::Journal(std::string path, size_t capBytes) : path_(std::move(path)), cap_(capBytes) { Open(); }

Journal::~Journal() {
  if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<Journal> Journal::MakePlatform() { return std::make_shared<Journal>(DataFolder() + "/journal.jsonl"); }

// Shared by the services, which may outlive the engine's own reference.
std::shared_ptr<Journal> Journal::Running() {
  Journal& j = Service<Journal>::Get();
  return j.shared_from_this();
}

bool Journal::Open() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  struct stat st{};
  size_ = fd_ >= 0 && ::fstat(fd_, &st) == 0 ? size_t(st.st_size) : 0;
  return fd_ >= 0;
}

void Journal::Append(std::string_view service, std::string_view call, const Value& fields) {
  Value line = Value::Object();
  line["time"] = Kivra::DateTime::Now().ToString("yyyy-MM-dd'T'HH:mm:ss.fff");
  line["frame"] = Kivra::Clock::Current().frameCount();
  line["service"] = service;
  line["call"] = call;
  if (fields.IsObject())
    for (auto& [key, v] : fields.Members()) line[key] = v;
  std::string text = TypedJson(line);
  text += '\n';
  Write(text);
}

void Journal::Append(std::string_view service, std::string_view call,
                     std::initializer_list<std::pair<std::string_view, Member>> fields) {
  // Taken while it is written, so a line written meanwhile, on this thread or
  // another, makes its own.
  std::string text;
  {
    std::lock_guard guard(lock_);
    text = std::move(line_);
  }
  text.clear();
  // The same bytes as the line of a Value above.
  const Kivra::DateTime now = Kivra::DateTime::Now();
  fmt::format_to(std::back_inserter(text), "{{\"time\":\"{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}\",\"frame\":{}",
                 now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second(), now.Millisecond(),
                 Kivra::Clock::Current().frameCount());
  text += ",\"service\":";
  Kivra::Json::AppendString(text, service);
  text += ",\"call\":";
  Kivra::Json::AppendString(text, call);
  for (const auto& [key, member] : fields) {
    text += ',';
    Kivra::Json::AppendString(text, key);
    text += ':';
    if (const auto* s = std::get_if<std::string_view>(&member))
      Kivra::Json::AppendString(text, *s);
    else if (const auto* v = std::get_if<const Value*>(&member))
      WriteTyped(text, **v);
    else
      WriteMembers(text, *std::get<const Value::ObjectType*>(member));
  }
  text += "}\n";
  Write(text);
  std::lock_guard guard(lock_);
  if (text.capacity() > line_.capacity()) line_ = std::move(text);
}

void Journal::Write(const std::string& text) {
  std::string warning;
  {
    std::lock_guard guard(lock_);
    warning = WriteLocked(text);
  }
  if (!warning.empty()) Kivra::Log::Warning(warning);
}

std::string Journal::WriteLocked(const std::string& text) {
  if (fd_ >= 0 && size_ > 0 && size_ + text.size() > cap_) {
    // The older half stays readable beside it; the one before goes.
    ::close(fd_);
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    Open();
  }
  if (fd_ < 0 && !Open()) {
    if (!std::exchange(failed_, true))
      return fmt::format("journal: cannot open {} ({}); what the services receive goes unrecorded", path_,
                         std::strerror(errno));
    return {};
  }
  // One write per line: a line is whole in the file or absent, even after a kill.
  const ssize_t wrote = ::write(fd_, text.data(), text.size());
  if (wrote != ssize_t(text.size())) {
    if (!std::exchange(failed_, true))
      return fmt::format("journal: cannot write {} ({}); what the services receive goes unrecorded", path_,
                         wrote < 0 ? std::strerror(errno) : "short write");
    return {};
  }
  size_ += text.size();
  failed_ = false;
  return {};
}

std::vector<Value> Journal::Read(const std::string& path) {
  std::vector<Value> lines;
  for (const std::string& file : {path + ".1", path}) {
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text))
      if (auto v = Kivra::Json::Parse(text)) lines.push_back(std::move(*v));
  }
  return lines;
}

}  // namespace Host::Desktop
