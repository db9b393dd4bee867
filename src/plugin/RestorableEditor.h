#pragma once

namespace Orvanta::Plugin
{
/** What the processor asks of its open editor, whose class it does not know. Message thread only. */
class RestorableEditor
{
public:
    virtual ~RestorableEditor() = default;

    /** The document is about to be replaced: let go of everything in it. */
    virtual void unloadBeforeStateChange() = 0;
    virtual void reloadAfterStateChange() = 0;

    /** Shows the tutorial over the whole window, or hides it. */
    virtual void showOnboarding(bool show) = 0;
};
} // namespace Orvanta::Plugin
