// omlls: the language server of OML, on standard input and output.
#include "omlls/framing.h"
#include "omlls/server.h"

#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

// Messages are read on a thread of their own, so that the handler sees
// what waits behind the message it handles: a later cancellation of it, or
// more changes, all checked once after the batch.
class Inbox {
 public:
  void put(std::optional<std::string> body) {
    std::lock_guard lock(mutex_);
    if (body)
      bodies_.push_back(std::move(*body));
    else
      ended_ = true;
    ready_.notify_one();
  }
  // Every message waiting; blocks while there is none, empty at the end.
  std::deque<std::string> take_all() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !bodies_.empty() || ended_; });
    return std::exchange(bodies_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> bodies_;
  bool ended_ = false;
};

void send(const std::vector<omlls::json>& messages) {
  for (const omlls::json& message : messages)
    omlls::write_message(std::cout, message.dump(-1, ' ', false, omlls::json::error_handler_t::replace));
}

void note_cancellations(omlls::Server& server, const std::deque<std::string>& bodies) {
  for (const std::string& body : bodies) {
    omlls::json message = omlls::json::parse(body, nullptr, false);
    if (message.is_object() && message.value("method", "") == "$/cancelRequest" && message.contains("params") &&
        message["params"].is_object() && message["params"].contains("id"))
      server.cancel(message["params"]["id"]);
  }
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  Inbox inbox;
  std::thread reader([&inbox] {
    for (;;) {
      std::optional<std::string> body = omlls::read_message(std::cin);
      bool ended = !body;
      inbox.put(std::move(body));
      if (ended) return;
    }
  });
  reader.detach();
  omlls::Server server;
  for (;;) {
    std::deque<std::string> bodies = inbox.take_all();
    if (bodies.empty()) return server.exit_code();
    note_cancellations(server, bodies);
    for (const std::string& body : bodies) {
      send(server.handle(body));
      if (server.exit_requested()) return server.exit_code();
    }
    send(server.publish_pending());
  }
}
