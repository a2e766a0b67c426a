/*
 * Exercises requests against a real HTTP server on a loopback port, plus sockets that stay silent
 * or closed to provoke failures. The fixture starts the server on its own thread for each test and
 * stops it afterwards. Most tests call SendBlocking directly; the last one goes through Send and
 * pumps the main thread to see where the coroutine resumes.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/device/Application.h"
#include "engine/net/WebRequest.h"
#include "engine/tasks/MainThread.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// A listening socket on 127.0.0.1 that completes connections (in the kernel's backlog) but never answers.
class SilentServer {
public:
    SilentServer() {
        _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port is left at 0, so the kernel picks a free one and getsockname reads it back.
        // Fixed ports could clash with other programs or parallel tests.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(_fd, 4) != 0 ||
            getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen");
        }
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(_fd); }
    int port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
    // Binding first yields a port that was free; the destructor closes it on return, after the
    // number has been read, so later connections are refused.
    SilentServer server;
    return server.port();
}

class WebRequestTest : public testing::Test {
protected:
    void SetUp() override {
        MainThread::SetCurrentAsMain();
        _server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("hello 世界", "text/plain; charset=utf-8");
        });
        // Joins what arrived with '|', so one comparison covers the content type, the custom
        // header and the body.
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Sign") + "|" +
                                req.body,
                            "text/plain");
        });
        _server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        _server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        // Binding happens before the thread starts, so the port is known here and the tests can
        // build their URLs.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() only ends a server that already runs.
        while (!_server.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    void TearDown() override {
        // stop() must come first: the thread sits in listen_after_bind, and join would wait for it
        // forever.
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

TEST_F(WebRequestTest, GetReturnsTheBodyAndHeaders) {
    WebResponse response = WebRequest::Get(Url("/ok")).SetTimeout(2s).SendBlocking();
    EXPECT_EQ(response.result, WebRequestResult::Success);
    EXPECT_EQ(response.responseCode, 200);
    EXPECT_EQ(response.text(), "hello 世界");
    // Asked for in lower case although the server sends "X-Test", which shows that the lookup
    // ignores case.
    EXPECT_EQ(response.GetResponseHeader("x-test"), "yes");
    EXPECT_EQ(response.error, "");
    // The redirect is followed, so the body is that of /ok.
    EXPECT_EQ(WebRequest::Get(Url("/moved")).SetTimeout(2s).SendBlocking().text(), "hello 世界");
}

TEST_F(WebRequestTest, PostSendsBodyContentTypeAndHeaders) {
    WebResponse response = WebRequest::Post(Url("/echo"), "{\"code\":\"A1\"}", "application/json")
                               .SetRequestHeader("X-Sign", "abc")
                               .SetTimeout(2s)
                               .SendBlocking();
    EXPECT_EQ(response.result, WebRequestResult::Success);
    EXPECT_EQ(response.text(), "application/json|abc|{\"code\":\"A1\"}");
    // The exception comes from SetRequestHeader itself, before anything is sent.
    EXPECT_THROW(WebRequest::Get(Url("/ok")).SetRequestHeader("X-Bad", "a\r\nInjected: 1"), ArgumentException);
}

TEST_F(WebRequestTest, FailuresAreReportedByKind) {
    // Has to outlive the loop: once closed, its port would refuse connections and the timeout case
    // would report a different error.
    SilentServer silent;
    struct Case {
        std::string url;
        WebRequestResult result;
        long code;
        std::string error;
    } cases[] = {
        {Url("/missing"), WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
        {Url("/fail"), WebRequestResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", WebRequestResult::ConnectionError, 0,
         "Cannot connect to destination host"},
        {"http://127.0.0.1:" + std::to_string(silent.port()) + "/", WebRequestResult::ConnectionError, 0,
         "Request timeout"},
        {"gopher://127.0.0.1/", WebRequestResult::ConnectionError, 0, "Unsupported protocol"},
        {"not a url", WebRequestResult::ConnectionError, 0, "Invalid URL"},
    };
    for (const auto& c : cases) {
        auto start = std::chrono::steady_clock::now();
        // The short timeout is what the silent server runs into; the other cases end without
        // waiting for it.
        WebResponse response = WebRequest::Get(c.url).SetTimeout(300ms).SendBlocking();
        auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(response.result, c.result) << c.url;
        EXPECT_EQ(response.responseCode, c.code) << c.url;
        EXPECT_EQ(response.error, c.error) << c.url;
        // Far above 300 ms to allow for slow machines, yet far below the default of 30 s, so an
        // ignored timeout would show.
        EXPECT_LT(elapsed, 3s) << c.url;
    }
}

TEST_F(WebRequestTest, ProcessorFailureIsADataProcessingError) {
    WebResponse response = WebRequest::Get(Url("/ok"))
                               .SetResponseProcessor([](WebResponse&) { throw std::runtime_error("not a clip"); })
                               .SendBlocking();
    EXPECT_EQ(response.result, WebRequestResult::DataProcessingError);
    EXPECT_EQ(response.error, "not a clip");
    // The status stays 200, because the transfer itself succeeded and only the processing failed.
    EXPECT_EQ(response.responseCode, 200);
}

TEST_F(WebRequestTest, FileUrlsReadLocalFiles) {
    std::filesystem::path dir = Application::persistentDataPath();
    // The space in the directory name makes the test depend on decoding: the URL says "a%20b", the
    // disk says "a b".
    std::filesystem::create_directories(dir / "a b");
    std::ofstream(dir / "a b" / "clip.bin", std::ios::binary) << "bytes";
    WebResponse response = WebRequest::Get("file://" + (dir / "a%20b" / "clip.bin").string()).SendBlocking();
    EXPECT_EQ(response.result, WebRequestResult::Success);
    EXPECT_EQ(response.text(), "bytes");
    EXPECT_EQ(WebRequest::Get("file://" + (dir / "none").string()).SendBlocking().result,
              WebRequestResult::ConnectionError);
}

// Takes the URL by value so the coroutine owns it while suspended. The two references are written
// after the await, so the caller's variables must live until the task completes.
Task<void> Fetch(std::string url, WebResponse& out, bool& resumedOnMain) {
    out = co_await WebRequest::Get(std::move(url)).SetTimeout(300ms).Send();
    resumedOnMain = MainThread::IsMainThread();
}

TEST_F(WebRequestTest, SendRunsOnThePoolAndCompletesOnTheMainThread) {
    SilentServer silent;
    struct Case {
        std::string url;
        WebRequestResult result;
    } cases[] = {{Url("/ok"), WebRequestResult::Success},
                 {"http://127.0.0.1:" + std::to_string(silent.port()) + "/", WebRequestResult::ConnectionError}};
    // Success and failure are both tried, since either one has to come back through the main
    // thread.
    for (const auto& c : cases) {
        WebResponse response;
        bool onMain = false;
        Task<void> task = Fetch(c.url, response, onMain);
        EXPECT_FALSE(task.IsCompleted()); // nothing finishes before the main thread pumps
        // Leaves ample room beyond the 300 ms request timeout, and ends the loop if the completion
        // never arrives.
        auto end = std::chrono::steady_clock::now() + 5s;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            MainThread::Pump();
            std::this_thread::sleep_for(1ms);
        }
        // Stops the test here on failure, because response and onMain are only filled once the
        // coroutine has finished.
        ASSERT_TRUE(task.IsCompleted()) << c.url;
        EXPECT_TRUE(onMain);
        EXPECT_EQ(response.result, c.result) << c.url;
    }
}

} // namespace
