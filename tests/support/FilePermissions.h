#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Orvanta::Testing
{
/** While it lives, the calling thread, and every thread that it starts meanwhile, is held to the files' permissions
    even when it runs as root (as in a container), so that a file of mode 000 cannot be read. */
class FilePermissionsHonoured final
{
public:
    FilePermissionsHonoured()
    {
        syscall(SYS_capget, &header, usual);
        __user_cap_data_struct reduced[2] = { usual[0], usual[1] };
        reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header, reduced);
    }

    ~FilePermissionsHonoured() { syscall(SYS_capset, &header, usual); }

private:
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct usual[2] {};

    JUCE_DECLARE_NON_COPYABLE(FilePermissionsHonoured)
};
} // namespace Orvanta::Testing
