/*
 * Runs the HTTP update check against a server socket on the same machine and compares the status
 * and version it reports. The test thread plays the server: it accepts a connection, reads the
 * request's head and writes a prepared reply, pumping messages while it waits. The check answers
 * on a thread of its own, so the answer is kept under a lock and polled for. A second test
 * destroys the service in the middle of a check and proves that its callback is released unused.
 */
#include "support/MessageLoop.h"
#include "ui/layout/main/UpdateService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace Orvanta;
using UI::Layout::HttpUpdateService;
using UI::Layout::UpdateService;

// Becomes the query of the first request: ?platform=windows&version=3.4.0&channel=stable.
const UpdateService::Request request { "windows", "3.4.0", "stable" };

/** A server on this machine, answered by the test itself. */
class LocalServer
{
public:
    // Port 0 lets the system pick a free port, so runs do not collide; getBoundPort then tells
    // which one it was.
    LocalServer() { EXPECT_TRUE(listener.createListener(0, "127.0.0.1")); }

    juce::String address() const { return "http://" + host() + "/update"; }
    juce::String host() const { return "127.0.0.1:" + juce::String(listener.getBoundPort()); }

    /** The next connection; none when no client came. */
    std::unique_ptr<juce::StreamingSocket> accept()
    {
        // Polls with a zero timeout so that messages keep running between tries. The blocking
        // accept below is reached only once a connection is waiting.
        if (!Testing::pumpUntil([&] { return listener.waitUntilReady(true, 0) == 1; }))
            return nullptr;

        return std::unique_ptr<juce::StreamingSocket>(listener.waitForNextConnection());
    }

    /** The head of the request that a connection carries. */
    static std::string readRequest(juce::StreamingSocket& connection)
    {
        std::string text;
        char byte = 0;

        // Reads byte by byte to stop exactly at the blank line that ends the head. A wait that
        // reports an error (-1) also counts as done, so that the read then fails and ends the loop
        // rather than polling on. If the client closes early, the text so far is returned.
        while (text.find("\r\n\r\n") == std::string::npos
               && Testing::pumpUntil([&] { return connection.waitUntilReady(true, 0) != 0; })
               && connection.read(&byte, 1, false) == 1)
            text += byte;

        return text;
    }

private:
    juce::StreamingSocket listener;
};

/** What a check answered, on its own thread. */
struct Answer
{
    std::mutex lock;
    std::optional<std::pair<UpdateService::Status, juce::String>> given;

    // The callback keeps a pointer to this object, so the object must outlive the check that it is
    // given to.
    UpdateService::Answer receiver()
    {
        return [this](auto status, auto release)
        {
            // The check's thread writes here while the test's thread polls arrived(), so both take
            // the lock.
            const std::scoped_lock hold(lock);
            given.emplace(status, release.version);
        };
    }

    bool arrived()
    {
        const std::scoped_lock hold(lock);
        return given.has_value();
    }
};

TEST(UpdateChecks, AskTheServiceOverHttpAndUnderstandWhatItSends)
{
    const juce::String upToDate = R"({"status": "up_to_date", "version": "3.4.0"})";
    // The version is newer than the 3.4.0 in the request, and the cases expect it back unchanged
    // when the check succeeds.
    const juce::String available = R"({"status": "update_available", "version": "3.5.0"})";
    const auto ok = [](const juce::String& body)
    { return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + body; };

    // The error cases carry a well-formed up-to-date body on purpose: a check that skipped the
    // status line would report upToDate instead of couldNotCheck. In the case with a stated
    // length, "junk" follows the body and the connection stays open, so the client must stop at
    // Content-Length and cannot wait for a close.
    const struct
    {
        const char* name;
        std::vector<juce::String> replies; // one for each connection, in order
        std::vector<std::string> paths;    // the path each request asks for
        bool closeAfterReply;
        UpdateService::Status status;
        juce::String version;
    } cases[] = {
        { "a body up to the close",
          { ok(available) },
          { "/update" },
          true,
          UpdateService::Status::updateAvailable,
          "3.5.0" },
        { "a body as long as the head says, on a connection left open",
          { "HTTP/1.1 200 OK\r\nContent-Length: " + juce::String(upToDate.length()) + "\r\n\r\n" + upToDate + "junk" },
          { "/update" },
          false,
          UpdateService::Status::upToDate,
          "3.4.0" },
        { "a redirection on the same server",
          { "HTTP/1.1 302 Found\r\nLocation: /moved\r\n\r\n", ok(available) },
          { "/update", "/moved" },
          true,
          UpdateService::Status::updateAvailable,
          "3.5.0" },
        { "an error status",
          { "HTTP/1.1 404 Not Found\r\n\r\n" + upToDate },
          { "/update" },
          true,
          UpdateService::Status::couldNotCheck,
          "" },
        { "no HTTP at all",
          { "SSH-2.0-Other\r\n\r\n" + upToDate },
          { "/update" },
          true,
          UpdateService::Status::couldNotCheck,
          "" },
        { "a close before any head", { "" }, { "/update" }, true, UpdateService::Status::couldNotCheck, "" },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        LocalServer server;
        HttpUpdateService service(server.address());
        Answer answer;
        const auto query = service.check(request, answer.receiver());
        // Holds the sockets until the case ends. One local to the loop would close as it went out
        // of scope, and the case that leaves its connection open would not test that.
        std::vector<std::unique_ptr<juce::StreamingSocket>> connections;

        for (size_t index = 0; index < each.replies.size(); ++index)
        {
            auto& connection = connections.emplace_back(server.accept());
            ASSERT_NE(connection, nullptr);

            const auto asked = LocalServer::readRequest(*connection);
            // The search starts at 4, after "GET ", and so finds the space behind the path: "GET
            // /moved HTTP/1.1" is cut at 10 to "GET /moved". The query is expected on the first
            // request alone, as the redirection's Location has none.
            EXPECT_EQ(asked.substr(0, asked.find(' ', 4)),
                      "GET " + each.paths[index]
                          + (index == 0 ? "?platform=windows&version=3.4.0&channel=stable" : ""));
            // The line breaks on both sides make the whole header line match, port included.
            EXPECT_NE(asked.find("\r\nHost: " + server.host().toStdString() + "\r\n"), std::string::npos) << asked;

            const auto reply = each.replies[index].toStdString();
            EXPECT_EQ(connection->write(reply.data(), static_cast<int>(reply.size())), static_cast<int>(reply.size()));

            if (each.closeAfterReply)
                connection->close();
        }

        // Stops the test here if no answer came, since the lines below dereference the optional.
        ASSERT_TRUE(Testing::pumpUntil([&] { return answer.arrived(); }));
        EXPECT_EQ(answer.given->first, each.status);
        EXPECT_EQ(answer.given->second, each.version);
    }
}

TEST(UpdateChecks, EndWithTheirServiceWhileTheServerKeepsSilent)
{
    // Covers a service that ends right after the check starts, and one that ends once the server
    // has accepted but sent nothing.
    for (const auto takeConnection : { false, true })
    {
        SCOPED_TRACE(takeConnection ? "after the server took the connection" : "at once");
        LocalServer server;
        auto service = std::make_unique<HttpUpdateService>(server.address());

        // Shared rather than local by reference, so that its count shows whether the callback
        // still exists: 2 while the check holds its copy, 1 once that is gone.
        const auto answered = std::make_shared<std::atomic<bool>>(false);
        const auto query = service->check(request, [answered](auto, auto) { *answered = true; });
        std::unique_ptr<juce::StreamingSocket> connection;

        if (takeConnection)
        {
            connection = server.accept();
            ASSERT_NE(connection, nullptr);
        }

        // The handle still waits for an answer; the service that gives it goes, as it does when a host unloads us.
        service.reset();
        EXPECT_EQ(answered.use_count(), 1) << "the check's thread still holds the answer";
        // Ending the service must drop the callback without calling it, not even to report a
        // failed check.
        EXPECT_FALSE(*answered);
    }
}
} // namespace
