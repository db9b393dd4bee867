#pragma once

#include "ui/components/controls/TextPillButton.h"

#include <array>
#include <functional>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The tutorial: an overlay over the whole editor that shows one of its picture pages at a time, with buttons to page
    through them and to leave. Its owner shows and hides it; the overlay only pages and reports the exit. A page is
    decoded when it is shown, with the next one ahead of the click that shows it, and only the last few stay decoded,
    since each is a whole window's picture at twice its size. Message thread only. */
class OnboardingComponent final : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int numPages = 38;

    /** At most this many pages are held decoded: the one shown, the one ahead and the one last seen. */
    static constexpr int maxDecodedPages = 3;

    /** One compiled-in page, encoded; no data for a page that is missing. */
    struct PageData
    {
        const void* data = nullptr;
        int size = 0;
    };

    using PageTable = std::array<PageData, numPages>;

    /** The tutorial's pages as they are compiled in. */
    static const PageTable& standardPages();

    explicit OnboardingComponent(Plugin::PluginAudioProcessor& processor, const PageTable& pages = standardPages());
    ~OnboardingComponent() override;

    /** Called when "Exit Tutorial" is clicked. */
    std::function<void()> onExit;

    /** Shows this page, or the message in its place when it does not decode; the page number stays then. */
    void showPage(int index);

    int getPage() const { return page; }
    bool isShowingPicture() const { return currentImage.isValid(); }
    bool isPageDecoded(int index) const;
    int getNumDecodedPages() const;

    TextPillButton& getNextButton() { return nextButton; }
    TextPillButton& getPreviousButton() { return previousButton; }
    TextPillButton& getExitButton() { return exitButton; }

    static constexpr auto missingPageText = "Image not found or failed to load. Ensure assets are in Onboarding";

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    void buttonClicked(juce::Button* button) override;
    bool loadPage(int index);
    void forgetPagesBeyondLimit();
    void updateButtons();

    const PageTable& pages;
    TextPillButton nextButton { "Next >>" };
    TextPillButton previousButton { "<< Previous" };
    TextPillButton exitButton { "Exit Tutorial" };
    juce::Image currentImage;
    std::vector<juce::Image> pageImages;
    /** The decoded pages, the most recently used last. */
    std::vector<int> decodedOrder;
    int page = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnboardingComponent)
};
} // namespace Orvanta::UI::Components
