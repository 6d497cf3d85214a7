#pragma once
// A server for outside test tools, on the loopback interface only, started
// by the build configuration's switch. One JSON object a line each way:
//
//   {"op":"tree"}                                  the active nodes: path, components,
//                                                  screen rectangle, text, sprite
//   {"op":"pointer","phase":"down","x":540,"y":960}  through the real input path
//   {"op":"text","value":"Ana"}                    typed into the selected field
//   {"op":"screenshot"}                            the last frame as a Base64 PNG, at
//                                                  the window's pixels ("width", "height")
//
// Coordinates are the 1080-wide screen's, origin bottom-left, y up. A request
// may carry an "id", which its answer repeats. The server can do nothing a
// player can't: it reads the screen and touches and types, no more.
//
// A socket thread reads and writes; requests reach the main thread through a
// queue at the start of a frame and are answered at its end, so the frame
// never waits on a client.
#include "Engine/Scene/Component.h"

namespace Kivra {

namespace Automation {
// Listens on 127.0.0.1:port (0: any free port) for the running engine, and
// answers the port; 0, with the reason logged, when it can't. Starting again
// on the same port keeps the server; on another port, replaces it.
int Start(int port);
void Stop();
// The port listened on, or 0.
int port();
}  // namespace Automation

// The server as a component: listens from its start while it exists, on
// `port`, which may be set after adding it.
class AutomationServer final : public Component {
  KIVRA_COMPONENT(AutomationServer, Component, port)
 public:
  int port = 5001;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Kivra
