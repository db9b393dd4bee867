#pragma once

#include <optional>

namespace Orvanta::Plugin
{
/** The consecutive values of "bind_zone" that stand for the rows of one panel of the Create page. */
struct CreatePageZones
{
    /** For the values of "create_mode" and "create_mod_mode". Nothing for a panel without such rows. Any thread. */
    static std::optional<CreatePageZones> find(int createMode, int modulationMode);

    int first = 0;
    int count = 0;
};
} // namespace Orvanta::Plugin
