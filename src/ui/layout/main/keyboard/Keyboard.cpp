/*
 * Draws the piano keyboard on top of JUCE's MIDI keyboard component, fits its keys to the width
 * and plays notes from the computer keyboard. Parameter and binding changes are turned into
 * keyswitch marks in the shared state manager. A polling timer compares the manager's marks with a
 * local snapshot, repaints the keys that differ, and sleeps once nothing changes. The key colours
 * come from that snapshot, so a new mark becomes visible only after a poll has stored it.
 */
#include "ui/layout/main/keyboard/Keyboard.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/services/CreatePageZones.h"
#include "state/edit/EditChordManager.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

#include <array>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Ids = ParameterIds;
namespace Palette = Style::Palette;

constexpr float initialKeyWidth = 36.91f;
// Up to this width the keys grow with the component; beyond it they keep their size and more of
// them come into view, until the whole range fits.
constexpr int referenceWidth = 1292;
constexpr int createPageTab = 1;
// Key 60 is written C3, and key 48 C2.
constexpr int middleCOctave = 3;

constexpr float corner = 2.0f;
constexpr float stripHeight = 5.0f;
constexpr float labelBandOffset = 25.0f;
constexpr float labelBandHeight = 12.0f;
constexpr float labelPointHeight = 10.0f;
// Measured down from the top of a black key, whereas labelBandOffset is measured up from the
// bottom of a white one.
constexpr float blackIconBandOffset = 40.5f;
constexpr float blackIconBandHeight = 17.0f;

/** The parameters that decide which keyswitches are on offer, and which is chosen. */
const std::array keyswitchParameters { Ids::mainTabs,    Ids::createMode,       Ids::createModulationMode,
                                       Ids::suggestOpen, Ids::suggestPage,      Ids::suggestVoicing,
                                       Ids::bindZone,    Ids::bindKeyswitchesOn };

juce::Image loadIcon(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// The top corners stay square, since the flags round only the bottom two.
juce::Path bottomRoundedRectangle(juce::Rectangle<float> area)
{
    juce::Path path;
    path.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner, false, false,
                             true, true);
    return path;
}

// An image is drawn with the opacity of the current colour, so a translucent fill set earlier
// would fade the icon without this reset.
void drawIcon(juce::Graphics& g, const juce::Image& icon, juce::Rectangle<float> target)
{
    g.setOpacity(1.0f);
    g.drawImage(icon, target, juce::RectanglePlacement::stretchToFit);
}

/** The first colour whose condition holds, if any. */
std::optional<juce::Colour> firstOf(std::initializer_list<std::pair<bool, juce::Colour>> choices)
{
    // The order of the list is the priority: when several conditions hold, only the first colour
    // is used.
    for (const auto& [condition, colour] : choices)
        if (condition)
            return colour;

    return std::nullopt;
}
} // namespace

Keyboard::Keyboard(Plugin::PluginAudioProcessor& owner, juce::MidiKeyboardState& state, Orientation orientation)
    : juce::MidiKeyboardComponent(state, orientation),
      processor(owner),
      manager(owner.getKeyboardStateManager()),
      icons {
          .whiteLock = loadIcon(Resources::Artwork::wh_key_lock_icon_png, Resources::Artwork::wh_key_lock_icon_pngSize),
          .whiteCross = loadIcon(Resources::Artwork::wh_key_x_icon_png, Resources::Artwork::wh_key_x_icon_pngSize),
          .whiteLink = loadIcon(Resources::Artwork::wh_key_bind_icon_png, Resources::Artwork::wh_key_bind_icon_pngSize),
          .blackLock = loadIcon(Resources::Artwork::bk_key_lock_icon_png, Resources::Artwork::bk_key_lock_icon_pngSize),
          .blackCross = loadIcon(Resources::Artwork::bk_key_x_icon_png, Resources::Artwork::bk_key_x_icon_pngSize)
      },
      keyState(state)
{
    setKeyWidth(initialKeyWidth);
    setAvailableRange(lowestPianoKey, highestPianoKey);
    setColour(whiteNoteColourId, Palette::grey27);
    setColour(shadowColourId, juce::Colours::transparentBlack);
    setColour(keySeparatorLineColourId, juce::Colours::transparentBlack);
    setOpaque(true);

    // The letters of the computer keyboard are played by `computerKeys`, which ends the notes they started.
    clearKeyMappings();
    // Notes from the computer keyboard go out on the same channel as those clicked with the mouse.
    computerKeys.setMidiChannel(getMidiChannel());

    // Listening starts before the first updateKeyswitchKeys(), so a change that arrives in between
    // still leads to an update.
    for (const auto* id : keyswitchParameters)
        processor.getParameterManager().addListener(id, this);

    bindRegistration.emplace(*this, processor.getBindModel());
    updateKeyswitchKeys();

    // JUCE's keyboard polls its state on a timer of its own, a private base, 20 times a second for as long as it
    // lives. This one polls on its own timer instead, which sleeps while nothing changes.
    ((juce::Timer*)this)->stopTimer();
    keyState.addListener(&noteListener);
    manager.addWatcher(this);
    poll.wake();
}

Keyboard::~Keyboard()
{
    // Notes are ended first, while the listeners and the keyboard state are still connected.
    releaseAllKeys();

    for (const auto* id : keyswitchParameters)
        processor.getParameterManager().removeListener(id, this);

    manager.removeWatcher(this);
    keyState.removeListener(&noteListener);
    // The poll is stopped after the watcher and the note listener are gone, as either could wake
    // it again.
    poll.sleep();
    // Comes after the parameter listeners are removed, because a parameter change could queue
    // another update until then.
    cancelPendingUpdate();
}

// The number of keyswitches on offer. The binding switch turns them all off; active suggestion
// variations offer the maximum whatever the tab; otherwise only the create page has any, as many
// as its zones for the two modes, up to the maximum.
int Keyboard::getKeyswitchCount() const
{
    const auto& parameters = processor.getParameterManager();

    if (!parameters.isOn(Ids::bindKeyswitchesOn))
        return 0;

    if (processor.isSuggestVariationsActive())
        return maxKeyswitches;

    if (parameters.getInt(Ids::mainTabs) != createPageTab)
        return 0;

    const auto zones =
        Plugin::CreatePageZones::find(parameters.getInt(Ids::createMode), parameters.getInt(Ids::createModulationMode));
    // A pair of modes without zones offers no keyswitches.
    return zones ? std::min(zones->count, maxKeyswitches) : 0;
}

void Keyboard::updateKeyswitchKeys()
{
    const auto count = getKeyswitchCount();

    // Runs over all possible keyswitches, not just those on offer, so that a smaller count also
    // clears the marks left by a larger one.
    for (int i = 0; i < maxKeyswitches; ++i)
        manager.setKey(firstKeyswitchKey + i, KeyLayer::triggerKey, i < count);

    const auto& parameters = processor.getParameterManager();
    // Rows count from 0 but the voicing parameter from 1: a value of 3 means row 2, and 0 gives
    // -1, which lights nothing.
    const auto row = processor.isSuggestVariationsActive()
                         ? juce::roundToInt(parameters.getValue(Ids::suggestVoicing)) - 1
                         : processor.getBindZoneIndexInCreatePage(juce::roundToInt(parameters.getValue(Ids::bindZone)));

    // The row lit before is not remembered, so the whole layer is cleared before the one chosen
    // key is set.
    manager.setAllKeys(KeyLayer::activeTriggerKey, false);

    if (row >= 0 && row < count)
        manager.setKey(firstKeyswitchKey + row, KeyLayer::activeTriggerKey, true);
}

// Measured in white-key widths, since the positions are taken at a key width of 1. From a C to the
// B above it is 7, which the layout multiplies by a width in pixels.
float Keyboard::getKeySpan(int firstKey, int lastKey) const
{
    const auto first = getKeyPosition(firstKey, 1.0f);

    if (firstKey == lastKey)
        return first.getLength();

    return getKeyPosition(lastKey, 1.0f).getEnd() - first.getStart();
}

// The list is not needed, because the update reads the current parameters and zones afresh.
void Keyboard::boundKeysChanged(const std::vector<std::uint8_t>&)
{
    updateKeyswitchKeys();
}

// Parameters may change on another thread, but the keyswitch marks are updated on the message
// thread. Several changes queued before it runs end in one update, which reads the latest values.
void Keyboard::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void Keyboard::handleAsyncUpdate()
{
    updateKeyswitchKeys();
}

// Picks the key width and the lowest visible key together. The preferred lowest key survives a
// layout that has to show another one, so narrowing the component again brings it back.
void Keyboard::resized()
{
    if (isLayingOut || getWidth() == 0)
        return;

    const auto rangeStart = getRangeStart();
    const auto rangeEnd = getRangeEnd();

    // The user scrolled since the last layout: keep the keys they chose.
    if (lastAppliedLowestKey && getLowestVisibleKey() != *lastAppliedLowestKey)
        preferredLowestKey = getLowestVisibleKey();

    const auto start = juce::jlimit(rangeStart, rangeEnd, preferredLowestKey);
    int whiteKeys = 0;

    // MIDI keys end at 127, so a start near the top counts fewer keys.
    for (int key = start; key < std::min(start + keysToShow, 128); ++key)
        whiteKeys += juce::MidiMessage::isMidiNoteBlack(key) ? 0 : 1;

    const auto width = static_cast<float>(getWidth());
    // With 35 white keys in view, a width of 1292 gives 1292 / 35 = 36.91 per key. A width of 1600
    // keeps 36.91 and has room for about 43 white keys. The lower limit of one key avoids a
    // division by zero.
    auto keyWidth =
        static_cast<float>(std::min(getWidth(), referenceWidth)) / static_cast<float>(std::max(whiteKeys, 1));
    auto lowest = start;

    if (const auto wholeSpan = getKeySpan(rangeStart, rangeEnd); width >= wholeSpan * keyWidth)
    {
        // The whole range fits, so it is shown from its first key and the keys are stretched to
        // fill the width.
        lowest = rangeStart;
        keyWidth = width / wholeSpan;
    }
    else if (width >= getKeySpan(start, rangeEnd) * keyWidth)
    {
        lowest = start;

        // The keys from the start to the end of the range would leave a gap on the right. The
        // search takes the lowest key from which the rest still fits: at 40 pixels per key and a
        // width of 800, the first with at most 20 white-key widths to the end.
        for (int key = rangeStart; key <= start; ++key)
            if (getKeySpan(key, rangeEnd) * keyWidth <= width)
            {
                lowest = key;
                break;
            }
    }

    // Both setters below make JUCE call resized() again. The guard turns those calls away, so that
    // a half-applied layout is not taken for a scroll by the user.
    const juce::ScopedValueSetter guard(isLayingOut, true);

    if (lowest != getLowestVisibleKey())
        setLowestVisibleKey(lowest);

    // The next layout compares the visible key with this one; a difference means the user has
    // scrolled.
    lastAppliedLowestKey = lowest;

    if (!juce::approximatelyEqual(keyWidth, getKeyWidth()))
        setKeyWidth(keyWidth);

    // Runs once, after both values are set, as the nested calls returned at the guard.
    juce::MidiKeyboardComponent::resized();
}

void Keyboard::timerCallback()
{
    // Cleared before the base class reads the notes, so that a note arriving during this poll
    // raises the flag again and keeps the timer awake.
    noteListener.changed = false;
    juce::MidiKeyboardComponent::timerCallback();

    if (!isShowing())
    {
        // Shown again, it polls again.
        poll.sleep();
        // The snapshot is left as it was, so the first poll after the keyboard is shown again
        // finds and repaints everything that changed meanwhile.
        return;
    }

    auto anyChanged = false;

    for (int key = getRangeStart(); key <= getRangeEnd(); ++key)
        if (manager.hasKeyChanged(keyStateSnapshot, key))
        {
            // Without storing the new state, the paint would draw the old marks and each later
            // poll would find the key changed again.
            manager.storeKeyState(keyStateSnapshot, key);
            repaint(getRectangleForKey(key).getSmallestIntegerContainer());
            anyChanged = true;
        }

    // A poll that found nothing sleeps; a note or a mark that changes meanwhile wakes it, or is seen here.
    if (!anyChanged)
    {
        // Watching starts before the last check below. In the reverse order, a mark that changed
        // between the two would be missed and the timer would sleep through it.
        manager.watchForChange();
        poll.sleepUnless(
            [this] {
                return noteListener.changed.load()
                       || manager.isAnyKeyChanged(keyStateSnapshot, getRangeStart(), getRangeEnd());
            });
    }
}

// Wakes the poll even when hidden; timerCallback() puts it back to sleep if the keyboard is not
// showing.
void Keyboard::visibilityChanged()
{
    poll.wake();
}

void Keyboard::releaseAllKeys()
{
    computerKeys.releaseAll();

    // The base class ends the notes that the mouse holds when it clears its mappings, of which it has none here.
    clearKeyMappings();
}

// The flag is ignored: computerKeys works out presses and releases from the keys that are down
// now. The result tells JUCE whether the event was used.
bool Keyboard::keyStateChanged(bool)
{
    return computerKeys.update(isKeyDown);
}

// Starts no note, as keyStateChanged() does that. It only claims the mapped keys, so that JUCE
// does not offer them to the parent components.
bool Keyboard::keyPressed(const juce::KeyPress& key)
{
    return ComputerKeys::isMapped(key);
}

// Without the focus, the release of a held key is no longer reported here, and its note would keep
// sounding.
void Keyboard::focusLost(FocusChangeType)
{
    releaseAllKeys();
}

// Moving to another parent can change whether the keyboard is showing without changing its own
// visible flag.
void Keyboard::parentHierarchyChanged()
{
    poll.wake();
}

// A key outside the marked range gets a display with no marks, which also keeps the index within
// the snapshot.
KeyboardStateManager::KeyDisplay Keyboard::displayOf(int key) const
{
    return isMarkedKey(key) ? KeyboardStateManager::decodeKeyState(keyStateSnapshot[static_cast<std::size_t>(key)])
                            : KeyDisplay {};
}

// Paints in layers: the grey body, a light tint for the key's role, a stronger colour while it is
// played or hovered, a strip along the bottom, and last a label or an icon. Later layers cover
// earlier ones, so their order matters.
void Keyboard::drawWhiteNote(int key, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                             juce::Colour, juce::Colour)
{
    const auto display = displayOf(key);
    // A key that is both bound and a keyswitch is drawn as a keyswitch.
    const auto boundDisplay = display.bound && !display.triggerKey;

    auto body = area;

    // Half a pixel is left free on each inner side, which gives a gap of one pixel between
    // neighbours: an area at 100, 36 wide, becomes a body at 100.5, 35 wide. The first and last
    // keys stay flush with the outer edge.
    if (key == getRangeStart())
        body = body.withWidth(std::max(area.getWidth() - 0.5f, 0.0f));
    else if (key == getRangeEnd())
        body = body.withX(area.getX() + 0.5f).withWidth(std::max(area.getWidth() - 0.5f, 0.0f));
    else
        body = body.withX(area.getX() + 0.5f).withWidth(std::max(area.getWidth() - 1.0f, 0.0f));

    const auto bodyPath = bottomRoundedRectangle(body);
    g.setColour(Palette::greyD4);
    g.fillPath(bodyPath);

    if (const auto tint = firstOf({ { boundDisplay, Palette::orangeEFB465.withAlpha(0.2f) },
                                    { display.keysLockTarget, Palette::violet906DF5.withAlpha(0.2f) },
                                    { display.triggerKey, Palette::greenA3C051.withAlpha(0.2f) },
                                    { display.editedChord, Palette::green43A17F.withAlpha(0.4f) } }))
    {
        g.setColour(*tint);
        g.fillPath(bodyPath);
    }

    std::optional<juce::Colour> state;

    // The chosen keyswitch is lit here even when it is not played. The bound and lock colours need
    // a real press; when such a key only sounds, it falls through to the colours below. The last
    // entry always holds, so a played key is never left unlit.
    if (isDown || display.sounding || display.held || display.activeTriggerKey)
        state = firstOf({ { boundDisplay && isDown, Palette::orangeEFB465 },
                          { display.keysLockTarget && isDown, Palette::violet906DF5 },
                          { display.triggerKey,
                            isDown || display.sounding ? Palette::greenA3C051.darker(0.1f) : Palette::greenA3C051 },
                          { display.editedChord, Palette::green43A17F },
                          { display.inScale, Palette::blue5592E3 },
                          { true, Palette::blackAt45 } });
    else if (isOver || display.hovered)
        state = firstOf({ { boundDisplay, Palette::orangeEFB465.withAlpha(0.1f) },
                          { display.keysLockTarget, Palette::violet906DF5.withAlpha(0.1f) },
                          { display.triggerKey, Palette::greenA3C051.withAlpha(0.1f) },
                          { display.editedChord, Palette::green43A17F.withAlpha(0.6f) },
                          { display.inScale, Palette::blue5592E3.withAlpha(0.3f) },
                          { true, Palette::blackAt25 } });

    if (state)
    {
        g.setColour(*state);
        g.fillPath(bodyPath);
    }

    // For a key at rest that is merely in the scale, this strip is the only sign, as the tint
    // above has no entry for it.
    if (const auto strip = firstOf({ { boundDisplay, Palette::orangeEFB465 },
                                     { display.triggerKey, Palette::greenA3C051 },
                                     { display.keysLockTarget, Palette::violet906DF5 },
                                     { display.editedChord, Palette::green43A17F },
                                     { display.inScale, Palette::blue5592E3 } }))
    {
        g.setColour(*strip);
        g.fillPath(bottomRoundedRectangle(body.withTop(body.getBottom() - stripHeight)));
    }

    // The band sits above the strip: with the bottom at 100 it runs from 75 to 87, while the strip
    // begins at 95.
    const auto band =
        juce::Rectangle<float>(body.getX(), body.getBottom() - labelBandOffset, body.getWidth(), labelBandHeight);
    const auto mark = getWhiteKeyMark(key, isDown);

    if (mark.icon == WhiteKeyMark::Icon::none)
    {
        g.setColour(Palette::blackAt30);
        g.setFont(Style::getSemiBoldTypeface().withPointHeight(labelPointHeight));
        g.drawText(mark.text, band, juce::Justification::centred, true);
        return;
    }

    const auto& icon = mark.icon == WhiteKeyMark::Icon::lock    ? icons.whiteLock
                       : mark.icon == WhiteKeyMark::Icon::cross ? icons.whiteCross
                                                                : icons.whiteLink;
    const auto size = mark.icon == WhiteKeyMark::Icon::lock    ? juce::Point(9.0f, 10.0f)
                      : mark.icon == WhiteKeyMark::Icon::cross ? juce::Point(8.0f, 8.0f)
                                                               : juce::Point(12.0f, 9.0f);
    drawIcon(g, icon, juce::Rectangle<float>(size.x, size.y).withCentre(band.getCentre()));
}

// Chooses between text and icon. The lock comes before the cross, and the link shows only on a
// bound key at rest that is no keyswitch and has neither of the other two.
Keyboard::WhiteKeyMark Keyboard::getWhiteKeyMark(int key, bool isDown)
{
    const auto display = displayOf(key);
    const auto isSounding = display.sounding || display.held;
    const auto showsBindIcon = display.bound && !display.triggerKey && !isSounding && !isDown;

    // A sounding key always says which note it is.
    if (isSounding || !(display.keysLockRemapped || display.keysLockSilenced || showsBindIcon))
    {
        // Sounding keys and keyswitches skip the manager's label; they and keys with an empty
        // label get the note name.
        auto text = isSounding || display.triggerKey ? juce::String() : manager.getKeyLabel(key);
        return { .text = text.isNotEmpty() ? text : getWhiteNoteText(key) };
    }

    using Icon = WhiteKeyMark::Icon;
    return { .icon = display.keysLockRemapped ? Icon::lock : display.keysLockSilenced ? Icon::cross : Icon::link };
}

// Layered like a white key, but with a gradient body and an outline, and no text. While the key is
// played or hovered, and in the strip, the scale comes before the chord under edit, the reverse of
// the white keys.
void Keyboard::drawBlackNote(int key, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                             juce::Colour)
{
    const auto display = displayOf(key);
    const auto boundDisplay = display.bound && !display.triggerKey;
    const auto bodyPath = bottomRoundedRectangle(area);

    g.setGradientFill(
        juce::ColourGradient::vertical(Palette::grey45, area.getY(), Palette::grey313030, area.getBottom()));
    g.fillPath(bodyPath);

    if (const auto tint = firstOf({ { boundDisplay, Palette::orangeEFB465.withAlpha(0.2f) },
                                    { display.keysLockTarget, Palette::violet906DF5.withAlpha(0.2f) },
                                    { display.triggerKey, Palette::greenA3C051.withAlpha(0.2f) },
                                    { display.editedChord, Palette::green43A17F } }))
    {
        g.setColour(*tint);
        g.fillPath(bodyPath);
    }

    std::optional<juce::Colour> state;

    if (isDown || display.sounding || display.held || display.activeTriggerKey)
        state = firstOf({ { boundDisplay && isDown, Palette::orangeEFB465 },
                          { display.keysLockTarget && isDown, Palette::violet906DF5 },
                          { display.triggerKey,
                            isDown || display.sounding ? Palette::greenA3C051.darker(0.1f) : Palette::greenA3C051 },
                          { display.inScale, Palette::blue5592E3 },
                          { display.editedChord, Palette::green43A17F },
                          { true, Palette::whiteAt25 } });
    else if (isOver || display.hovered)
        state = firstOf({ { boundDisplay, Palette::orangeEFB465.withAlpha(0.3f) },
                          { display.keysLockTarget, Palette::violet906DF5.withAlpha(0.3f) },
                          { display.triggerKey, Palette::greenA3C051.withAlpha(0.3f) },
                          { display.inScale, Palette::blue5592E3.withAlpha(0.3f) },
                          { display.editedChord, Palette::green43A17F.withAlpha(0.6f) },
                          { true, Palette::whiteAt45 } });

    if (state)
    {
        g.setColour(*state);
        g.fillPath(bodyPath);
    }

    if (const auto strip = firstOf({ { boundDisplay, Palette::orangeEFB465 },
                                     { display.triggerKey, Palette::greenA3C051 },
                                     { display.inScale, Palette::blue5592E3 },
                                     { display.editedChord, Palette::green43A17F },
                                     { display.keysLockTarget, Palette::violet906DF5 } }))
    {
        g.setColour(*strip);
        g.fillPath(bottomRoundedRectangle(area.withTop(area.getBottom() - stripHeight)));
    }

    // A stroke is centred on its path, so an inset of half a pixel keeps the one-pixel outline
    // inside the key.
    const auto inner =
        juce::Rectangle<float>(area.getX() + 0.5f, area.getY() + 0.5f, std::max(area.getWidth() - 1.0f, 0.0f),
                               std::max(area.getHeight() - 1.0f, 0.0f));
    g.setColour(Palette::blackAt30);
    g.strokePath(bottomRoundedRectangle(inner), juce::PathStrokeType(1.0f));

    // Black keys carry an icon only for the two lock states; a binding shows in colour alone.
    if (!display.keysLockRemapped && !display.keysLockSilenced)
        return;

    // With the key's top at 0 the band runs from 40.5 to 57.5, so an icon 10 high lies between 44
    // and 54.
    const auto band =
        juce::Rectangle<float>(inner.getX(), area.getY() + blackIconBandOffset, inner.getWidth(), blackIconBandHeight);
    const auto size = display.keysLockRemapped ? juce::Point(9.0f, 10.0f) : juce::Point(8.0f, 8.0f);
    drawIcon(g, display.keysLockRemapped ? icons.blackLock : icons.blackCross,
             juce::Rectangle<float>(size.x, size.y).withCentre(band.getCentre()));
}

// Toggles the key in the chord under edit; returning true lets JUCE go on to play the note as
// well.
bool Keyboard::mouseDownOnKey(int key, const juce::MouseEvent&)
{
    processor.getEditChordManager().toggleNote(key);
    return true;
}

// Only a C names its octave: 60 gives C3, while 62 gives just D.
juce::String Keyboard::getWhiteNoteText(int key)
{
    const auto isC = key % 12 == 0;
    return juce::MidiMessage::getMidiNoteName(key, true, isC, middleCOctave);
}
} // namespace Orvanta::UI::Layout
