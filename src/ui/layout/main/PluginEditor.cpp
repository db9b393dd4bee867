/*
 * Hosts the main layout in the plugin's window and keeps window size, layout scale and stored
 * state in step. The constructor takes scale and width from the instance's state, or else from the
 * preferences, and sets the size; resized() works the scale back out of the height and stores it.
 * fitToDisplay() and resized() both adjust the limits of the one constrainer, so a change to
 * either must keep its minimum within its maximum. Work that has to wait for a window or for the
 * update service is posted under a weak reference and dropped if the editor has gone.
 */
#include "ui/layout/main/PluginEditor.h"

#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/UndoManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "plugin/preferences/Preferences.h"
#include "ui/layout/main/EditorSettings.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::Plugin
{
// Defined here so that the processor's own files include no view.
juce::AudioProcessorEditor* PluginAudioProcessor::createEditor()
{
    return new PluginEditor(*this);
}

namespace
{
/** The automatic check runs for the first editor of the process only. */
bool updateCheckDoneThisProcess = false;

// Scales closer together than this count as equal when storing, so rounding alone does not write
// to the state.
constexpr double scaleTolerance = 0.0001;

const juce::String updatePlatform { "windows" };
const juce::String updateChannel { "stable" };

// Keeps what stands before the first space: "2.1 beta" would give "2.1". A text without a space
// comes back whole.
juce::String currentVersion()
{
    return juce::String(AppConstants::versionText).upToFirstOccurrenceOf(" ", false, false);
}
} // namespace

PluginEditor::PluginEditor(PluginAudioProcessor& owner)
    : AudioProcessorEditor(owner), processor(owner), popUpManager(owner)
{
    // The look is in place before the layout is made, so that components already find it while
    // they are constructed. As the default look it also serves those without a parent.
    lookAndFeel.setDefaultSansSerifTypeface(UI::Style::getMediumTypeface().getTypefacePtr());
    setLookAndFeel(&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

    mainEditor = std::make_unique<UI::Layout::MainEditorComponent>(processor, popUpManager);
    mainEditor->setComponentID("EditorComponent");
    addAndMakeVisible(*mainEditor);
    addAndMakeVisible(cornerResizer);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto defaultScale = display != nullptr ? defaultScaleFor(display->userArea) : 1.0;
    auto& preferences = processor.getPreferences();
    auto& state = processor.getParameterManager().getState();

    // The instance's own value wins over the preference. The preference is looked up in either
    // case, as it is passed as an argument.
    auto scale = static_cast<double>(
        state.getProperty(AppConstants::PreferenceKeys::editorScale,
                          preferences.getOrCreate(AppConstants::PreferenceKeys::editorScale, defaultScale)));

    // Written as a negation so that NaN is caught along with zero, negative values and text that
    // reads as 0.
    if (!(scale > 0.0))
        scale = defaultScale;

    setConstrainer(&constrainer);
    // These limits hold until fitToDisplay() knows which display the window is on.
    constrainer.setSizeLimits(minimumWidth, minimumHeight, maximumLogicalWidth, maximumHeight);
    constrainer.minimumAspectRatio = minimumAspectRatio;
    scale = juce::jlimit(minimumScale, maximumScale, scale);

    // This width is in the layout's own units, before scaling; the window's width is this times
    // the scale.
    const auto width = juce::jlimit(
        minimumLogicalWidth, maximumLogicalWidth,
        static_cast<int>(state.getProperty(
            AppConstants::PreferenceKeys::editorLogicalWidth,
            preferences.getOrCreate(AppConstants::PreferenceKeys::editorLogicalWidth, minimumLogicalWidth))));

    setResizable(true, false);
    // Calls resized() at once, so the layout and the constrainer's limits must be ready by here.
    // Width 1292 at scale 0.8 asks for 1033 by 684, which resized() widens to 1034 to keep the
    // ratio.
    setSize(static_cast<int>(width * scale), static_cast<int>(scale * logicalHeight));

    // The editor is not in a window yet, and fitToDisplay() does nothing until it is showing. The
    // host may also delete the editor before the message arrives.
    juce::MessageManager::callAsync(
        [editor = juce::WeakReference<PluginEditor>(this)]
        {
            if (editor != nullptr)
                editor->fitToDisplay();
        });
    showKeptOnceShowing();

    // The editor listens to itself, which brings its keys to the two-argument keyPressed() below.
    addKeyListener(this);
    setWantsKeyboardFocus(true);

    // The flag is set as the check starts, so a check without an answer is not repeated by the
    // next editor. While the preference is off the flag stays clear, and a later editor can still
    // check once it is on.
    if (static_cast<bool>(preferences.getOrCreate(ParameterIds::updateCheck, true)) && !updateCheckDoneThisProcess)
    {
        updateCheckDoneThisProcess = true;
        checkForUpdate({});
    }
}

PluginEditor::~PluginEditor()
{
    // The menus and prompts of the processor's controls find their editor through getActiveEditor(): a wrapper that
    // deletes the editor without saying so first must not leave them one that is gone.
    processor.editorBeingDeleted(this);

    // A menu still open closes itself a moment after the window, and lets go of the look that goes with it now. Its
    // window is JUCE's own, so this closes every menu of the program, as a click elsewhere would.
    juce::PopupMenu::dismissAllActiveMenus();

    // The constrainer and the look are members of this class, so the base class must let go of
    // them before they are destroyed.
    removeKeyListener(this);
    setConstrainer(nullptr);
    setLookAndFeel(nullptr);

    // Another editor opened later may have put its own look here, which must then stay.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);

    // The pending query goes first, then the layout, which was given popUpManager and so must not
    // outlive it.
    updateCheck.reset();
    mainEditor.reset();
}

// The smaller of the two shares decides, and the result is never above 1. A user area of 1920 by
// 1040 allows the full width of 1292 but only 832 of the 855 in height, which gives about 0.973.
// An empty area gives 0, which the constructor raises to minimumScale.
double PluginEditor::defaultScaleFor(juce::Rectangle<int> userArea)
{
    const auto widthShare =
        std::min(static_cast<double>(minimumLogicalWidth), defaultShareOfDisplay * userArea.getWidth());
    const auto heightShare = std::min(static_cast<double>(logicalHeight), defaultShareOfDisplay * userArea.getHeight());
    return std::min(widthShare / minimumLogicalWidth, heightShare / logicalHeight);
}

// Layout and panels stay alive and are only unloaded, so reloadAfterStateChange() can load the
// same objects again.
void PluginEditor::unloadBeforeStateChange()
{
    mainEditor->unload();
    popUpManager.unloadAll();
}

void PluginEditor::reloadAfterStateChange()
{
    mainEditor->load();
    popUpManager.loadAll();
}

void PluginEditor::showOnboarding(bool show)
{
    mainEditor->showOnboarding(show);
}

void PluginEditor::paint(juce::Graphics& g)
{
    g.fillAll(UI::Style::Palette::grey1A);
}

void PluginEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The least width follows the current height: at 684 the ratio asks for 1033.6, so 1034.
    const auto narrowest = std::max(minimumWidth, static_cast<int>(std::ceil(std::max(h, 0) * minimumAspectRatio)));
    // Capped at the maximum, which fitToDisplay() may have set lower, so that the two limits do
    // not cross.
    constrainer.setMinimumSize(std::min(constrainer.getMaximumWidth(), narrowest), minimumHeight);

    // A size can arrive without passing through the constrainer. setSize() enters this method
    // again with exactly the narrowest width, and that inner call does the layout, so this one
    // must stop here.
    if (w > 0 && h > 0 && w < narrowest)
    {
        setSize(narrowest, h);
        return;
    }

    cornerResizer.setBounds(w - cornerSize, h - cornerSize, cornerSize, cornerSize);

    // Height alone sets the scale; extra width gives the layout more room instead of larger
    // contents. A window of 1034 by 684 has scale 0.8 and a layout width of 1293, rounded up so
    // that no gap is left at the right edge.
    const auto scale = juce::jlimit(minimumScale, maximumScale, h / static_cast<double>(logicalHeight));
    const auto width = std::max(minimumLogicalWidth, static_cast<int>(std::ceil(w / scale)));

    mainEditor->setBounds(0, 0, width, logicalHeight);
    mainEditor->setTransform(juce::AffineTransform::scale(static_cast<float>(scale)));
    storeScaleAndWidth(scale, width);
}

void PluginEditor::parentHierarchyChanged()
{
    fitToDisplay();
}

void PluginEditor::showKeptOnceShowing()
{
    // What was said while no window was open comes once the wrapper has put the editor in one, which a host may do
    // some time after it made the editor, or once the host shows a window it hid: a box in an editor that is not on
    // screen would be gone unseen.
    juce::MessageManager::callAsync(
        [editor = juce::WeakReference<PluginEditor>(this)]
        {
            if (editor != nullptr && editor->isShowing())
                editor->processor.getPrompts().showKept(*editor);
        });
}

void PluginEditor::parentSizeChanged()
{
    fitToDisplay();
}

void PluginEditor::storeScaleAndWidth(double scale, int width)
{
    auto& state = processor.getParameterManager().getState();
    const auto& storedScale = state.getProperty(AppConstants::PreferenceKeys::editorScale);
    const auto& storedWidth = state.getProperty(AppConstants::PreferenceKeys::editorLogicalWidth);

    // A missing value or one that is not a number is replaced as well. The null undo manager keeps
    // resizing out of the undo history.
    if (!(storedScale.isDouble() || storedScale.isInt() || storedScale.isInt64())
        || std::abs(static_cast<double>(storedScale) - scale) > scaleTolerance)
        state.setProperty(AppConstants::PreferenceKeys::editorScale, scale, nullptr);

    if (!(storedWidth.isDouble() || storedWidth.isInt() || storedWidth.isInt64())
        || static_cast<int>(storedWidth) != width)
        state.setProperty(AppConstants::PreferenceKeys::editorLogicalWidth, width, nullptr);
}

void PluginEditor::fitToDisplay()
{
    // Off screen there are no bounds to match with a display, so the empty rectangle ends the
    // method here.
    const auto screenBounds = isShowing() ? getScreenBounds() : juce::Rectangle<int> {};

    if (screenBounds.getWidth() < 1 || screenBounds.getHeight() < 1)
        return;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(screenBounds);

    if (display == nullptr)
        return;

    const auto userArea = display->userArea;
    // Compared with the area seen by the previous call, and noted before the checks below can
    // return.
    const auto areaChanged = userArea != lastUserArea;
    lastUserArea = userArea;

    if (userArea.getWidth() < minimumWidth || userArea.getHeight() < minimumHeight)
        return;

    const auto widest = std::max(minimumWidth, userArea.getWidth());
    // The height is also limited by what the width allows: an upright area of 1080 by 1880 gives
    // 714, since a higher window would need more than 1080 in width to keep the ratio.
    const auto highest = std::max(minimumHeight, std::min({ static_cast<int>(std::floor(widest / minimumAspectRatio)),
                                                            maximumHeight, userArea.getHeight() }));

    // Lowered before the maximum is set, as resized() may have raised the minimum above the new
    // maximum.
    if (widest < constrainer.getMinimumWidth() || highest < constrainer.getMinimumHeight())
        constrainer.setMinimumSize(std::min(widest, constrainer.getMinimumWidth()),
                                   std::min(highest, constrainer.getMinimumHeight()));

    if (widest != constrainer.getMaximumWidth() || highest != constrainer.getMaximumHeight())
        constrainer.setMaximumSize(widest, highest);

    const auto outOfBounds = getWidth() > widest || getHeight() > highest || getWidth() < constrainer.getMinimumWidth()
                             || getHeight() < constrainer.getMinimumHeight();

    // The window is pulled back only when the display's area has changed. Without that condition,
    // each call from a parent callback would force the size again.
    if (outOfBounds && areaChanged)
        constrainer.checkComponentBounds(this);
}

bool PluginEditor::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    juce::ignoreUnused(key);

    // A prompt in front of the window is answered first: what it asks about must not change behind it.
    if (isCurrentlyBlockedByAnotherModalComponent())
        return false;

    // The key passed in is not looked at; the state of the keyboard at this moment decides.
    const auto modifiers = juce::ModifierKeys::getCurrentModifiers();

    if (!modifiers.isCtrlDown() || !juce::KeyPress::isKeyCurrentlyDown('Z'))
        return false;

    if (modifiers.isShiftDown())
        processor.getUndoManager().redo();
    else
        processor.getUndoManager().undo();

    // The key counts as handled even when there was nothing to undo or redo, so it is not passed
    // on.
    return true;
}

// Takes ownership. Passing null makes the next checkForUpdate() build the default service again.
void PluginEditor::setUpdateService(std::unique_ptr<UI::Layout::UpdateService> service)
{
    updateService = std::move(service);
}

void PluginEditor::checkForUpdate(std::function<void()> onDone)
{
    // The address is read only as the service is made. The service is then kept, so a later change
    // of the preference does not reach it.
    if (updateService == nullptr)
        updateService = std::make_unique<UI::Layout::HttpUpdateService>(
            processor.getPreferences().get(UI::Layout::EditorSettings::updateServiceAddress).toString());

    const UI::Layout::UpdateService::Request request { updatePlatform, currentVersion(), updateChannel };

    // The query is held in a member and replaces the one of an earlier check. Its answer is posted
    // with copies of status and release, so that the weak reference is tested on the message
    // thread, where the editor is also deleted.
    updateCheck = updateService->check(
        request,
        [editor = juce::WeakReference<PluginEditor>(this), onDone = std::move(onDone)](auto status, auto release)
        {
            juce::MessageManager::callAsync(
                [editor, status, release, onDone]
                {
                    if (editor != nullptr)
                        editor->answerUpdateCheck(status, release, onDone);
                });
        });
}

void PluginEditor::answerUpdateCheck(UI::Layout::UpdateService::Status status,
                                     const UI::Layout::UpdateService::Release& release, std::function<void()> onDone)
{
    if (status == UI::Layout::UpdateService::Status::updateAvailable)
    {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType(juce::MessageBoxIconType::InfoIcon)
                                 .withTitle("Update Available")
                                 .withMessage("A new update (" + release.version + ") is available.")
                                 .withButton("Install")
                                 .withButton("Remind me later");
        // The button handler gets its own copy of the address and so needs nothing from an editor
        // that may have closed. Install opens that page in the browser; nothing is downloaded
        // here.
        const auto accountPage =
            processor.getPreferences().get(UI::Layout::EditorSettings::accountPageAddress).toString().trim();

        // JUCE numbers the first button 1 and the last 0.
        showPrompt(this, options,
                   [accountPage](int result)
                   {
                       if (result == 1 && juce::URL::isProbablyAWebsiteURL(accountPage))
                           juce::URL(accountPage).launchInDefaultBrowser();
                   });
    }

    // Reached for every status, so the caller also hears when there was nothing to offer.
    if (onDone)
        onDone();
}
} // namespace Orvanta::Plugin

namespace Orvanta::UI::Layout
{
PopUpManager* PopUpManager::of(Plugin::PluginAudioProcessor& processor)
{
    // The cast gives null both when no editor is open and when the active one is of another class.
    if (auto* editor = dynamic_cast<Plugin::PluginEditor*>(processor.getActiveEditor()))
        return &editor->getPopUpManager();

    return nullptr;
}
} // namespace Orvanta::UI::Layout
