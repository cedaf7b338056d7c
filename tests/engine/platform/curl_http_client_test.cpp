/*
 * Runs the HTTP client against a real server on the loopback address and checks how each kind of
 * answer ends. The server listens on its own thread, while the test thread sends requests and
 * polls them until they are done. Atomics connect the two sides: one lets held answers go, the
 * other tells that a slow request has arrived. Start-up waits for the accept loop, and teardown
 * releases held handlers before stopping and joining the server.
 */
#include "engine/platform/curl_http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine::platform;
using namespace std::chrono_literals;

// The largest body that still passes; one byte more must fail. The error text expected in the size
// test spells this number out, so change both together.
constexpr size_t kCap = 1000;

// A loopback server with one route for each kind of answer the client must handle.
class CurlHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.set_keep_alive_max_count(1);  // each test connection frees its server thread at once
    server_.Get("/hello", [](const auto&, auto& res) { res.set_content("hello world", "text/plain"); });
    server_.Get("/missing", [](const auto&, auto& res) {
      res.status = 404;
      res.set_content("nothing here", "text/plain");
    });
    server_.Get("/echo", [](const auto& req, auto& res) { res.set_content(req.get_param_value("n"), "text/plain"); });
    server_.Get("/slow", [this](const auto&, auto& res) {
      ++slowArrived_;
      // Holds the answer until teardown sets release_, or for 5 s at most, so a handler cannot
      // block the server's shutdown for good.
      for (auto until = std::chrono::steady_clock::now() + 5s; !release_ && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(5ms);
      res.set_content("late", "text/plain");
    });
    server_.Get("/exact", [](const auto&, auto& res) { res.set_content(std::string(kCap, 'x'), "text/plain"); });
    server_.Get("/big", [](const auto&, auto& res) { res.set_content(std::string(kCap + 1, 'x'), "text/plain"); });
    // Chunked answers carry no Content-Length, so the client can only notice the excess while data
    // arrives: 4 * 300 = 1200 bytes pass the cap of 1000 in the fourth chunk.
    server_.Get("/big-chunked", [](const auto&, auto& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(300, 'y');
        for (int i = 0; i < 4; ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    });
    server_.Get("/redirect", [](const auto&, auto& res) { res.set_redirect("/hello"); });
    server_.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/hostname"); });
    // Binding happens on the test thread, before listening starts, so that url() has the port.
    // Letting the system pick a free one avoids clashes with other processes.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop runs would be missed and leave the thread blocked.
    for (auto until = std::chrono::steady_clock::now() + 15s; !server_.is_running();) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "the test server did not start";
      std::this_thread::sleep_for(1ms);
    }
  }

  void TearDown() override {
    // Must come first: a handler still waiting in "/slow" would otherwise delay the join by up to
    // 5 s.
    release_ = true;
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Polls as the game thread does; the bound only keeps a broken client from hanging the suite.
  static bool waitDone(const HttpRequest& request) {
    for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
      if (request.isDone()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  std::shared_ptr<HttpRequest> fetch(const std::string& path, HttpOptions options = {}) {
    auto request = client_.get(url(path), options);
    // EXPECT, since ASSERT can only be used in functions returning void. After a timeout the
    // unfinished request is still returned and the caller's checks run on it.
    EXPECT_TRUE(waitDone(*request)) << path;
    return request;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> release_{false};
  // Raised by server threads as soon as "/slow" is entered, so a test can wait until a transfer is
  // really under way.
  std::atomic<int> slowArrived_{0};
  CurlHttpClient client_;
};

bool curlIsLoaded() {
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
  // load it. A successful call still takes a reference, which dlclose gives back.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// The first test of the binary, so that no earlier request of the process has loaded it.
TEST_F(CurlHttpClientTest, LibcurlIsLoadedWithTheFirstRequestOnly) {
  // The fixture has already built its client here, so this also shows that construction alone does
  // not load the library.
  ASSERT_FALSE(curlIsLoaded()) << "libcurl is loaded before any request";
  auto none = client_.get("");
  EXPECT_FALSE(none->ok());
  EXPECT_FALSE(curlIsLoaded()) << "a request without an address loaded libcurl";
  auto r = fetch("/hello");
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_TRUE(curlIsLoaded());
}

TEST_F(CurlHttpClientTest, BodyArrives) {
  auto r = fetch("/hello");
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->body(), "hello world");
  EXPECT_EQ(r->progress(), 1.0f);
}

TEST_F(CurlHttpClientTest, AnErrorStatusIsNotOk) {
  auto r = fetch("/missing");
  EXPECT_FALSE(r->ok());
  // The status stays readable although the request counts as failed.
  EXPECT_EQ(r->status(), 404);
  EXPECT_NE(r->error().find("404"), std::string::npos);
}

TEST_F(CurlHttpClientTest, RedirectsAreFollowedWithinTheLimitAndOnlyToHttp) {
  auto followed = fetch("/redirect");
  EXPECT_TRUE(followed->ok()) << followed->error();
  EXPECT_EQ(followed->body(), "hello world");

  // This route redirects to itself, so only the limit can end it.
  EXPECT_FALSE(fetch("/loop", {.maxRedirects = 3})->ok());
  auto toFile = fetch("/to-file");
  EXPECT_FALSE(toFile->ok());
  // A client that followed the redirect to the file scheme would have the file's content here.
  EXPECT_TRUE(toFile->body().empty());
}

TEST_F(CurlHttpClientTest, ASlowAnswerHitsTheTimeout) {
  // The server holds this answer far longer than 0.2 s, so the client's own limit has to end the
  // wait.
  auto r = fetch("/slow", {.timeoutSeconds = 0.2f});
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

TEST_F(CurlHttpClientTest, AnAnswerOverTheSizeCapFails) {
  // The first route announces its length up front, the second does not; both must end with the
  // same error and without a partial body.
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    auto r = fetch(path, {.maxBytes = kCap});
    EXPECT_FALSE(r->ok());
    EXPECT_TRUE(r->body().empty());
    EXPECT_NE(r->error().find("larger than 1000 bytes"), std::string::npos) << r->error();
  }
  auto exact = fetch("/exact", {.maxBytes = kCap});
  EXPECT_TRUE(exact->ok()) << exact->error();
  EXPECT_EQ(exact->body().size(), kCap);
}

TEST_F(CurlHttpClientTest, ManyRequestsFromSeveralThreadsAllComplete) {
  constexpr int kThreads = 4, kEach = 15;
  // Sized before the threads start, so that each writes its own elements and needs no lock: thread
  // 1 fills 15 to 29. What they share is the client, whose get() is what is being tested.
  std::vector<std::shared_ptr<HttpRequest>> requests(kThreads * kEach);
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([&, t] {
      for (int i = t * kEach; i < (t + 1) * kEach; ++i) requests[i] = client_.get(url("/echo?n=" + std::to_string(i)));
    });
  for (auto& s : senders) s.join();
  for (size_t i = 0; i < requests.size(); ++i) {
    ASSERT_TRUE(waitDone(*requests[i])) << i;
    EXPECT_TRUE(requests[i]->ok()) << i << ": " << requests[i]->error();
    // Each request sent its own number, so an answer delivered to the wrong request shows up here.
    EXPECT_EQ(requests[i]->body(), std::to_string(i));
  }
}

TEST_F(CurlHttpClientTest, AddressesOtherThanHttpFailAtOnce) {
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/file", "gopher://127.0.0.1/", "no address", ""}) {
    SCOPED_TRACE(address);
    auto r = client_.get(address);
    // There is no polling before this check: a refused address must give a request that is already
    // finished when get() returns.
    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->ok());
    EXPECT_FALSE(r->error().empty());
    EXPECT_EQ(r->url(), address);
  }
}

TEST_F(CurlHttpClientTest, DestroyingTheClientCancelsTransfersInFlight) {
  auto client = std::make_unique<CurlHttpClient>();
  // The long timeout rules out a time-out as the reason for the end; the server would answer after
  // 5 s at the latest.
  auto inFlight = client->get(url("/slow"), {.timeoutSeconds = 60.0f});
  for (auto until = std::chrono::steady_clock::now() + 15s; slowArrived_ == 0;) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "the request never reached the server";
    std::this_thread::sleep_for(1ms);
  }
  auto another = client->get(url("/hello"));
  // The requests outlive the client through their shared pointers. Its destructor must have
  // finished them by the time it returns, as the loop below checks without waiting.
  client.reset();
  for (const auto& r : {inFlight, another}) {
    ASSERT_TRUE(r->isDone());
    if (r == another && r->ok()) continue;  // it may have finished before the client went
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->error(), "cancelled");
  }
}

}  // namespace
