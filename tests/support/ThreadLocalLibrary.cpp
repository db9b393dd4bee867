// A library with thread-local data, which the leak check tests load at run time. A loaded library's thread-local block
// is made on the heap the first time a thread uses it.

#include <array>

namespace
{
thread_local std::array<char, 42> scratch {};
} // namespace

extern "C" __attribute__((visibility("default"))) char useThreadLocals(char value)
{
    scratch[0] = value;
    return scratch[scratch.size() - 1];
}
