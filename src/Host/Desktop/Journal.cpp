#include "Host/Desktop/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Host/Paths.h"
#include "Host/Service.h"

namespace Host::Desktop {

using Kivra::Value;

namespace {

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
    case Value::Kind::Object: {
      out += '{';
      bool first = true;
      for (auto& [key, member] : v.Members()) {
        if (!std::exchange(first, false)) out += ',';
        Kivra::Json::AppendString(out, key);
        out += ':';
        WriteTyped(out, member);
      }
      out += '}';
      return;
    }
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

  if (fd_ >= 0 && size_ > 0 && size_ + text.size() > cap_) {
    // The older half stays readable beside it; the one before goes.
    ::close(fd_);
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    Open();
  }
  if (fd_ < 0 && !Open()) {
    if (!std::exchange(failed_, true))
      Kivra::Log::Warningf("journal: cannot open {} ({}); what the services receive goes unrecorded", path_,
                           std::strerror(errno));
    return;
  }
  // One write per line: a line is whole in the file or absent, even after a kill.
  const ssize_t wrote = ::write(fd_, text.data(), text.size());
  if (wrote != ssize_t(text.size())) {
    if (!std::exchange(failed_, true))
      Kivra::Log::Warningf("journal: cannot write {} ({}); what the services receive goes unrecorded", path_,
                           wrote < 0 ? std::strerror(errno) : "short write");
    return;
  }
  size_ += text.size();
  failed_ = false;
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
