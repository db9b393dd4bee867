#pragma once

/*  How much of the machine this program may use. Any thread.
 */
namespace Orvanta::Platform
{
/** The cores that the calling thread, and so every thread it starts, may run on: a host, a container or a task set
    may allow fewer than the machine has. At least 1. */
int numUsableCores();
} // namespace Orvanta::Platform
