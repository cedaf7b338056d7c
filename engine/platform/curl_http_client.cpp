/*
 * Fetches addresses in the background with libcurl. get() refuses bad addresses on the calling
 * thread and queues the others for the Worker, whose thread gives each request its own easy handle
 * in a Transfer and drives them together through one multi handle. Failures, cancellations and
 * answers alike are reported by completing the request. The mutex guards only the queue and the
 * stop flag; the running transfers belong to the worker thread.
 */
#include "engine/platform/curl_http_client.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/curl_library.h"

namespace engine::platform {
namespace {

constexpr const char* kSchemes = "http,https";
// The longest wait of one poll; a wakeup or network activity ends it sooner.
constexpr int kIdlePollMs = 1000;
// As browsers do: a burst of requests to one server queues instead of flooding it.
constexpr long kConnectionsPerHost = 6;

// Empty when `url` is an absolute http or https address, else why it is refused.
std::string addressProblem(const CurlLibrary& curl, const std::string& url) {
  CURLU* parsed = curl.url();
  if (!parsed) return "out of memory";
  std::string problem;
  char* scheme = nullptr;
  // With no flags libcurl guesses no scheme, so an address such as "example.org/a" is refused
  // here.
  if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    problem = "not a valid address: " + url;
  } else if (std::string s = scheme; s != "http" && s != "https") {
    problem = "only http and https addresses are fetched: " + url;
  }
  // libcurl allocated the scheme text, so libcurl must free it; it is still null when parsing
  // failed, which curl_free accepts.
  curl.free(scheme);
  curl.url_cleanup(parsed);
  return problem;
}

// One transfer owned by the worker; the easy handle points back at it.
struct Transfer {
  explicit Transfer(const CurlLibrary& library) : curl(library) {}

  const CurlLibrary& curl;
  std::shared_ptr<HttpRequest> request;
  HttpOptions options;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  // libcurl writes its message here during the transfer, so the buffer must live as long as the
  // easy handle.
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() { curl.easy_cleanup(easy); }

  static size_t onData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit: with maxBytes 1000 and 900
    // held, a chunk of 200 is refused and 900 remain. The flag lets finish tell this from other
    // write errors.
    if (t->body.size() + bytes > t->options.maxBytes) {
      t->tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    // An exception must not pass through libcurl's C code; returning a short count ends the
    // transfer instead.
    try {
      t->body.append(data, bytes);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return bytes;
  }

  bool setUp() {
    easy = curl.easy_init();
    if (!easy) return false;
    // 1.5 seconds becomes 1500. Negative values become 0, which libcurl takes as no time limit.
    const long timeoutMs = std::lround(std::max(0.0f, options.timeoutSeconds) * 1000.0f);
    // The address and both scheme limits must be accepted or the transfer is not started; the
    // second limit keeps a redirect from leaving http and https.
    bool ok = curl.easy_setopt(easy, CURLOPT_URL, request->url().c_str()) == CURLE_OK;
    ok = ok && curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kSchemes) == CURLE_OK;
    ok = ok && curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kSchemes) == CURLE_OK;
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Refuses an answer whose announced size is too large before its body arrives; onData catches
    // those that announce none.
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals would hit whichever thread
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "parking/1.0");
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl.easy_setopt(easy, CURLOPT_PRIVATE, this);
    return ok;
  }

  // The size check comes first, because stopping in onData reaches this point as a plain write
  // error. An HTTP error such as 404 counts as failed but still hands over its body, while the
  // other failures hand over none.
  void finish(CURLcode result) {
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      request->complete(false, status, {}, "the answer is larger than " + std::to_string(options.maxBytes) + " bytes");
    } else if (result != CURLE_OK) {
      // The buffer usually holds more detail than the generic text, which serves when it is empty.
      request->complete(false, status, {}, errorText[0] ? errorText : curl.easy_strerror(result));
    } else if (status < 200 || status > 299) {
      request->complete(false, status, std::move(body), "HTTP status " + std::to_string(status));
    } else {
      request->complete(true, status, std::move(body), {});
    }
  }
};

}  // namespace

// The background thread and the one multi handle it drives. Other threads only queue
// requests, under the lock, and wake it.
class CurlHttpClient::Worker {
 public:
  explicit Worker(const CurlLibrary& library) : curl(library), multi_(curl.multi_init()) {
    if (multi_) {
      curl.multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
      // Started in the constructor's body, when all members, including those declared after
      // thread_, are already built.
      thread_ = std::thread([this] { run(); });
    } else
      core::Log::error("[HTTP]: cannot create the transfer handle; every request will fail");
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Cuts the current poll short, so that the join need not wait out the idle time. The multi
    // handle is freed only after the join because the worker uses it until it ends.
    if (multi_) curl.multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    curl.multi_cleanup(multi_);
  }

  void submit(std::shared_ptr<HttpRequest> request, const HttpOptions& options) {
    {
      std::lock_guard lock(mutex_);
      if (!stopping_ && multi_) {
        queued_.push_back({std::move(request), options});
        // Null now means queued. A request still held below was refused, and it is completed
        // outside the lock.
        request = nullptr;
      }
    }
    if (request)
      request->complete(false, 0, {}, "cancelled");
    else
      curl.multi_wakeup(multi_);
  }

 private:
  struct Queued {
    std::shared_ptr<HttpRequest> request;
    HttpOptions options;
  };

  void run() {
    while (startQueued()) {
      int running = 0;
      curl.multi_perform(multi_, &running);
      collectFinished();
      // A wakeup sent after startQueued but before this call is not lost: libcurl remembers it and
      // the poll returns at once.
      curl.multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
    }
    cancelAll();
  }

  // False once the client is being destroyed.
  bool startQueued() {
    std::deque<Queued> batch;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return false;
      // Taking the whole queue in one swap keeps the lock short; the handles are set up without
      // it.
      batch.swap(queued_);
    }
    for (Queued& q : batch) start(std::move(q));
    return true;
  }

  void start(Queued q) {
    // On the heap because the easy handle keeps raw pointers to the Transfer and its error buffer,
    // so its address must not change when active_ takes it over.
    auto t = std::make_unique<Transfer>(curl);
    t->request = std::move(q.request);
    t->options = q.options;
    if (!t->setUp() || curl.multi_add_handle(multi_, t->easy) != CURLM_OK) {
      t->request->complete(false, 0, {}, "cannot start the transfer");
      return;
    }
    active_.emplace(t->easy, std::move(t));
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active_.find(msg->easy_handle);
      if (it == active_.end()) continue;
      CURLcode result = msg->data.result;  // msg is invalid once the handle is removed
      // The handle must leave the multi handle before erase destroys the Transfer, which frees it.
      curl.multi_remove_handle(multi_, it->first);
      it->second->finish(result);
      active_.erase(it);
    }
  }

  // Runs on the worker thread after stopping_ is set, so submit can add nothing behind it. Both
  // started transfers and requests still waiting in the queue are completed.
  void cancelAll() {
    for (auto& [easy, transfer] : active_) {
      curl.multi_remove_handle(multi_, easy);
      transfer->request->complete(false, 0, {}, "cancelled");
    }
    active_.clear();
    std::lock_guard lock(mutex_);
    for (Queued& q : queued_) q.request->complete(false, 0, {}, "cancelled");
    queued_.clear();
  }

  const CurlLibrary& curl;
  // Null when libcurl could not create it; no thread runs then, and submit fails each request.
  CURLM* multi_;
  std::thread thread_;
  std::mutex mutex_;
  std::deque<Queued> queued_;
  bool stopping_ = false;
  // Worker thread only.
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;
};

CurlHttpClient::CurlHttpClient() = default;

// Defined here because destroying worker_ needs the complete Worker type, which the header only
// declares.
CurlHttpClient::~CurlHttpClient() = default;

CurlHttpClient::Worker& CurlHttpClient::worker(const CurlLibrary& curl) {
  // Concurrent first callers wait until the worker exists, so worker_ can then be read without a
  // lock.
  std::call_once(workerStarted_, [&] { worker_ = std::make_unique<Worker>(curl); });
  return *worker_;
}

std::shared_ptr<HttpRequest> CurlHttpClient::get(std::string url, HttpOptions options) {
  auto request = std::make_shared<HttpRequest>(std::move(url));
  if (request->url().empty()) {  // no address at all: the library is not loaded for it
    request->complete(false, 0, {}, "no address given");
    return request;
  }
  const CurlLibrary* curl = CurlLibrary::get();
  if (!curl) {
    request->complete(false, 0, {}, CurlLibrary::loadError());
    return request;
  }
  if (std::string problem = addressProblem(*curl, request->url()); !problem.empty()) {
    request->complete(false, 0, {}, problem);
    return request;
  }
  // The caller and the worker share the request, so it stays alive if either lets go of it.
  worker(*curl).submit(request, options);
  return request;
}

}  // namespace engine::platform
