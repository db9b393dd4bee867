/*
 * Shows one note as a rounded block with a velocity bar, and passes what the user does with it on
 * to the grid. Mouse events are forwarded together with a shared pointer to the component, while
 * edge drags reach the grid through callbacks set on the constrainer, and the grid's answer
 * becomes the new bounds. The component must therefore already be held by a std::shared_ptr when
 * such an event arrives. The selected and detached flags decide how the note is painted.
 */
#include "ui/layout/arrange/pianoroll/NoteComponent.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/NotesData.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/arrange/pianoroll/MIDINotesComponent.h"

namespace Orvanta::UI::Utility
{
void CustomConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                    const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                    bool isStretchingBottom, bool isStretchingRight)
{
    // Without a callback the standard JUCE rules apply, including the limits. With one, the limits
    // and the top and bottom flags are not used.
    if (!onCheckBounds)
    {
        ComponentBoundsConstrainer::checkBounds(bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                isStretchingBottom, isStretchingRight);
        return;
    }

    auto proposed = bounds;

    // Widened before the callback runs, so the callback is never offered less than the minimum
    // width. What it returns is taken as it is, with no second check.
    if (proposed.getWidth() < getMinimumWidth())
        proposed.setWidth(getMinimumWidth());

    bounds = onCheckBounds(proposed, previousBounds, isStretchingLeft, isStretchingRight);
}

void CustomConstrainer::resizeStart()
{
    if (onResizeStart)
        onResizeStart();
}

void CustomConstrainer::resizeEnd()
{
    if (onResizeEnd)
        onResizeEnd();
}
} // namespace Orvanta::UI::Utility

namespace Orvanta::UI::Components
{
namespace
{
const juce::Colour attachedFill { 0xFF377CD9 };
const juce::Colour detachedFill { 0xFFD42D09 };
const juce::Colour velocityBarColour = juce::Colours::white.withAlpha(0.9f);
const juce::Colour outlineColour = juce::Colours::white.withAlpha(0.9f);

constexpr float corner = 1.0f;
constexpr float hoverBrightening = 0.25f;
constexpr int narrowCell = 7;
constexpr int handleWidth = 3;
constexpr float narrowHandleShare = 0.4f;
constexpr int dragRepeatMs = 3;
} // namespace

NoteComponent::NoteComponent(Layout::MIDINotesComponent& owner, const Note& shown, NoteSelection& noteSelection)
    : grid(owner), note(shown), selection(noteSelection)
{
    constrainer.setMinimumWidth(minimumWidth);
    setRepaintsOnMouseActivity(true);

    // These lambdas call shared_from_this() only when a drag happens. Calling it directly in the
    // constructor would throw, as no shared pointer owns the object yet.
    constrainer.onCheckBounds = [this](auto proposed, auto previous, bool left, bool right)
    { return grid.constrainEdgeDrag(proposed, previous, left, right, *this); };
    constrainer.onResizeStart = [this] { grid.edgeDragNotes(shared_from_this()); };
    constrainer.onResizeEnd = [this] { grid.endEdgeDrag(shared_from_this()); };

    // Notes that come from a chord get no visible handles, so their edges offer nothing to grab.
    if (!note.fromChord)
    {
        addAndMakeVisible(leftHandle);
        addAndMakeVisible(rightHandle);
    }
}

NoteComponent::~NoteComponent() = default;

juce::Colour NoteComponent::getFillColour() const
{
    return fillColourOf(detached);
}

juce::Colour NoteComponent::fillColourOf(bool isDetached)
{
    return isDetached ? detachedFill : attachedFill;
}

void NoteComponent::paint(juce::Graphics& g)
{
    // Passing true to isMouseOver counts the child components, so the note stays bright while the
    // pointer is over one of its handles.
    paintNote(g, getLocalBounds().toFloat(), note.velocity,
              getFillColour().brighter(isMouseOver(true) ? hoverBrightening : 0.0f), selected);
}

void NoteComponent::paintNote(juce::Graphics& g, juce::Rectangle<float> bounds, int velocity, juce::Colour fill,
                              bool isSelected)
{
    g.setColour(fill);
    g.fillRoundedRectangle(bounds, corner);

    // Maps velocity 1 to 127 onto zero to the full width less a 2 pixel margin on each side. With
    // a 44 pixel note, velocity 64 gives 63 * 40 / 126 = 20 pixels. The floor at 0 covers notes
    // narrower than the margins.
    const auto barWidth = juce::jmax(0.0f, (velocity - 1) * (bounds.getWidth() - 4.0f) / 126.0f);
    g.setColour(velocityBarColour);
    g.fillRect(bounds.getX() + 2.0f, bounds.getY() + (bounds.getHeight() - 2.0f) / 2.0f, barWidth, 2.0f);

    if (isSelected)
    {
        g.setColour(outlineColour);
        // Inset by half a pixel so that the 1 pixel stroke falls inside the bounds instead of
        // being half clipped.
        g.drawRoundedRectangle(bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax(0.0f, bounds.getWidth() - 1.0f),
                               juce::jmax(0.0f, bounds.getHeight() - 1.0f), corner, 1.0f);
    }
}

void NoteComponent::resized()
{
    const auto width = getWidth();
    // Narrow notes shrink their handles to keep some middle to grab: 7 pixels leave 1 between two
    // handles of 3, and 6 pixels give handles of 2 with 2 between. At 2 pixels or less the handles
    // have no width.
    const auto handle = width < narrowCell ? static_cast<int>(width * narrowHandleShare) : handleWidth;
    const auto left = juce::jmin(width, handle);
    const auto right = juce::jmin(width - left, handle);
    leftHandle.setBounds(0, 0, left, getHeight());
    rightHandle.setBounds(width - right, 0, right, getHeight());
}

juce::String NoteComponent::getTooltip()
{
    const auto pitchClass = note.key % 12;
    juce::String name;

    // The selected scale has first say on spelling; the general note table steps in when there is
    // no scale or it gives an empty name.
    if (const auto scale = grid.getProcessor().getBrowse().getSelectedScale())
        name = scale->getSpelledNoteName(pitchClass);

    if (name.isEmpty())
        if (const auto fallback = Core::MusicTheory::NotesData::getInstance()->getNote(pitchClass))
            name = fallback->getName();

    // Octaves are numbered so that key 60 is in octave 3: 60 / 12 - 2.
    auto text = name + juce::String(note.key / 12 - 2) + " (" + juce::String(note.key) + ")" + " : " + " Velocity "
                + juce::String(note.velocity);

    if (dragStartNote && dragStartNote->key != note.key)
    {
        // Cast to int so that a downward move comes out negative. From 60 to 64 reads "+4"; from
        // 60 to 57 reads "-3", whose sign comes from the number itself.
        const auto difference = static_cast<int>(note.key) - static_cast<int>(dragStartNote->key);
        text << "\nTranspose " << (difference > 0 ? "+" : "") << difference;
    }

    return text;
}

void NoteComponent::mouseDown(const juce::MouseEvent& event)
{
    grid.mouseDownNoteComponent(event, shared_from_this());
}

void NoteComponent::mouseDrag(const juce::MouseEvent& event)
{
    // Makes JUCE repeat drag events while the button is held, even with the mouse still, so the
    // grid's drag handler also gets calls without any movement.
    beginDragAutoRepeat(dragRepeatMs);
    grid.mouseDragNoteComponent(event, shared_from_this());
}

void NoteComponent::mouseUp(const juce::MouseEvent& event)
{
    grid.mouseUpNoteComponent(event, shared_from_this());
}

void NoteComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    grid.mouseDoubleClickNoteComponent(event, shared_from_this());
}

void NoteComponent::selectionChanged(bool isSelected)
{
    // Repaints only on a real change, so repeated notifications with the same state cost nothing.
    if (selected != isSelected)
    {
        selected = isSelected;
        repaint();
    }
}
} // namespace Orvanta::UI::Components
