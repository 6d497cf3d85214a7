// The desktop's opener of addresses, run with the address as its only
// argument; every address is also written to the journal.
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "Host/Browser.h"
#include "Host/Desktop/Journal.h"

extern char** environ;

namespace Host {
namespace {

class DesktopBrowser final : public IBrowser {
 public:
  explicit DesktopBrowser(std::shared_ptr<Desktop::Journal> journal) : journal_(std::move(journal)) {}

  bool OpenUrl(const std::string& url) override {
    if (url.empty()) return false;
    if (journal_) {
      Kivra::Value fields = Kivra::Value::Object();
      fields["url"] = Kivra::Value(url);
      journal_->Append("browser", "open", fields);
    }
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands over to the browser and ends; it is reaped off the
    // main thread.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    return true;
  }

 private:
  std::shared_ptr<Desktop::Journal> journal_;
};

}  // namespace

std::shared_ptr<IBrowser> IBrowser::MakePlatform() {
  return std::make_shared<DesktopBrowser>(Desktop::Journal::Running());
}

}  // namespace Host
