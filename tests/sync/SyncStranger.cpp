// A process of another user for the live sync tests. Started as root, it becomes the user it is given and keeps a
// number of silent connections open to a port on this machine, opening a new one whenever the other end closes one,
// until it is killed or the process that started it ends. It writes "holding" once the first of them are open.
//
// Usage: sync_stranger PORT COUNT UID

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
int connectTo(const sockaddr_in& address)
{
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (handle >= 0 && ::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(handle);
        return -1;
    }

    return handle;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;

    const auto port = static_cast<std::uint16_t>(std::atoi(argv[1]));
    const auto count = static_cast<size_t>(std::atoi(argv[2]));
    const auto user = static_cast<uid_t>(std::atoi(argv[3]));

    // It goes with the test, even one that ends without a word.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() == 1)
        return 3;

    if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0 || ::getuid() != user)
        return 4;

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    std::vector<pollfd> connections(count, pollfd { .fd = -1, .events = POLLIN, .revents = 0 });
    bool announced = false;

    for (;;)
    {
        for (auto& connection : connections)
            if (connection.fd < 0 && (connection.fd = connectTo(address)) < 0)
                return 5;

        if (!announced)
        {
            std::puts("holding");
            std::fflush(stdout);
            announced = true;
        }

        // A place that the leader frees is taken again within milliseconds, far within the time a connection has to
        // prove itself, and the test beside this one keeps most of the processor.
        ::usleep(10000);

        if (::poll(connections.data(), connections.size(), 100) < 0)
            return 6;

        // Whatever arrives is thrown away; the end of the stream means that the other end has closed it.
        for (auto& connection : connections)
        {
            char byte = 0;

            if (connection.revents != 0 && ::recv(connection.fd, &byte, 1, MSG_DONTWAIT) <= 0)
            {
                ::close(connection.fd);
                connection.fd = -1;
            }

            connection.revents = 0;
        }
    }
}
