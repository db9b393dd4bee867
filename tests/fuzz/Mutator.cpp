/*
 * Makes damaged copies of valid input for fuzzing, in four forms: raw bytes, value trees, XML and
 * JSON. Each mutator works on a copy of its input, applies a few random changes one after the
 * other and returns the result. The three structured ones keep a flat list of the nodes that a
 * change may pick, and gather it again after every change, as a change can remove nodes or move
 * them in memory. The odd numbers, values and texts feed these changes, and all choices draw on
 * the same random generator, so the order of the draws decides the result.
 */
#include "fuzz/Mutator.h"

namespace Orvanta::Testing
{
namespace
{
// Exclusive bound of the levels that one change nests, so 0 to 399. Later changes can pick a node
// inside an earlier nesting, so three changes can reach a depth of almost 1200, which the
// recursive collect functions must also walk.
constexpr int maxNesting = 400;

// Lists the tree and its descendants, parents first. A ValueTree is a handle to a shared node, so
// a change made through a listed copy shows in the tree itself. The root is listed too, so the
// list is not empty.
void collect(const juce::ValueTree& tree, std::vector<juce::ValueTree>& nodes)
{
    nodes.push_back(tree);

    for (const auto& child : tree)
        collect(child, nodes);
}

// The listed pointers belong to the element tree and die with the elements that they point to.
void collect(juce::XmlElement& element, std::vector<juce::XmlElement*>& nodes)
{
    nodes.push_back(&element);

    for (auto* child : element.getChildIterator())
        collect(*child, nodes);
}

// Lists objects and arrays only, as plain values hold nothing to change inside: a document that is
// just a number gives an empty list. The pointers lead into the storage of the enclosing object or
// array, so adding or removing an item there can leave them dangling.
void collect(juce::var& value, std::vector<juce::var*>& containers)
{
    if (auto* object = value.getDynamicObject())
    {
        containers.push_back(&value);

        auto& properties = object->getProperties();

        for (int i = 0; i < properties.size(); ++i)
            collect(*properties.getVarPointerAt(i), containers);
    }
    else if (auto* array = value.getArray())
    {
        containers.push_back(&value);

        for (auto& item : *array)
            collect(item, containers);
    }
}

// Picks a property that the tree has three times out of four, otherwise a name from the list. That
// name may be absent from the tree: setting it then adds a property, and removing it does nothing.
juce::Identifier nameOfProperty(const juce::ValueTree& tree, juce::Random& random)
{
    if (tree.getNumProperties() > 0 && random.nextInt(4) != 0)
        return tree.getPropertyName(random.nextInt(tree.getNumProperties()));

    static const char* const names[] { "uid", "type", "name", "version", "x", "children", "notes", "length" };
    return names[random.nextInt(static_cast<int>(std::size(names)))];
}
} // namespace

// Values at or next to the limits of 8, 16 and 32 bits, with and without a sign, and a few others.
juce::uint32 Mutator::oddNumber()
{
    static constexpr juce::uint32 numbers[] { 0,          1,          2,          0x7f,       0x80,       0xff,
                                              0x100,      0x7fff,     0x8000,     0xffff,     0x10000,    0x7fffffff,
                                              0x80000000, 0xfffffffe, 0xffffffff, 0x3fffffff, 0x40000000, 1000000 };
    return numbers[random.nextInt(static_cast<int>(std::size(numbers)))];
}

juce::var Mutator::oddValue()
{
    // The bound is 13 for twelve numbered cases, so the default case is drawn as often as each of
    // the others.
    switch (random.nextInt(13))
    {
        case 0:
            return {};
        case 1:
            return juce::String();
        case 2:
            return "garbage";
        case 3:
            // The upper half of the range turns negative here: 0xffffffff becomes -1.
            return static_cast<int>(oddNumber());
        case 4:
            return static_cast<juce::int64>(random.nextInt64());
        case 5:
            return -1;
        case 6:
            return std::numeric_limits<double>::quiet_NaN();
        case 7:
            return std::numeric_limits<double>::infinity();
        case 8:
            return 1.0e300;
        case 9:
            return random.nextBool();
        case 10:
            return juce::Array<juce::var> { 1, "two", juce::Array<juce::var> {} };
        case 11:
        {
            juce::MemoryBlock bytes(static_cast<size_t>(random.nextInt(64)));
            // A MemoryBlock made with a size alone is not initialised; the filling makes its bytes
            // follow from the generator.
            random.fillBitsRandomly(bytes.getData(), bytes.getSize());
            return bytes;
        }
        default:
            return juce::String::repeatedString("x", random.nextInt(5000));
    }
}

juce::String Mutator::oddText()
{
    static const char* const texts[] {
        "",    "-1",  "0", "1e308", "nan", "inf", "-2147483649", "abc", "0x10", " 12 ", "999999999999999999",
        "1.5", "128", "-0"
    };

    // The number is written as unsigned decimal text, so 0xffffffff gives "4294967295", which does
    // not fit a signed 32-bit integer.
    if (chance(20))
        return juce::String(oddNumber());

    return texts[random.nextInt(static_cast<int>(std::size(texts)))];
}

juce::MemoryBlock Mutator::mutateBytes(const juce::MemoryBlock& input, const std::vector<juce::MemoryBlock>& others)
{
    juce::MemoryBlock data(input);
    // One to four changes. Some have no effect, such as flipping bits in an empty block, so the
    // result can equal the input.
    const auto numChanges = 1 + random.nextInt(4);

    for (int change = 0; change < numChanges; ++change)
    {
        // Read anew for each change, as the one before may have resized the data. The position may
        // equal the size, which means the end; the added 1 also keeps the bound of nextInt above
        // zero when the data is empty.
        const auto size = static_cast<int>(data.getSize());
        const auto at = random.nextInt(size + 1);

        switch (random.nextInt(8))
        {
            case 0: // flip bits
                if (size > 0)
                    for (int i = random.nextInt(8) + 1; --i >= 0;)
                        data[random.nextInt(size)] ^= static_cast<char>(1 << random.nextInt(8));
                break;

            case 1: // cut short
                data.setSize(static_cast<size_t>(random.nextInt(size + 1)));
                break;

            case 2: // insert random bytes
            {
                juce::MemoryBlock inserted(static_cast<size_t>(1 + random.nextInt(random.nextBool() ? 8 : 512)));
                random.fillBitsRandomly(inserted.getData(), inserted.getSize());
                data.insert(inserted.getData(), inserted.getSize(), static_cast<size_t>(at));
                break;
            }

            case 3: // remove a range
                // With 10 bytes and position 7, this removes 0 to 3 bytes, so the range stays
                // within the data.
                data.removeSection(static_cast<size_t>(at), static_cast<size_t>(random.nextInt(size - at + 1)));
                break;

            case 4: // a number at the edge of a range, in either byte order
            {
                auto number = oddNumber();

                if (random.nextBool())
                    number = juce::ByteOrder::swap(number);

                // A width of 1, 2 or 4 bytes.
                const auto width = static_cast<size_t>(1 << random.nextInt(3));

                // A number that would run over the end is left out, so this change keeps the size:
                // with 10 bytes and position 8, a width of 2 fits and 4 does not.
                if (static_cast<size_t>(at) + width <= data.getSize())
                    data.copyFrom(&number, at, width);
                break;
            }

            case 5: // repeat a range
            {
                const auto length = random.nextInt(juce::jmin(size - at, 4096) + 1);
                // A copy, as inserting into the data can reallocate it under a pointer to the
                // range. Repeating 2 bytes at position 1 of "abcd" once gives "abcbcd". With at
                // most 4096 bytes and 64 repeats, one change adds no more than 256 KiB.
                const juce::MemoryBlock range(data.begin() + at, static_cast<size_t>(length));

                for (int i = 1 + random.nextInt(random.nextBool() ? 2 : 64); --i >= 0;)
                    data.insert(range.getData(), range.getSize(), static_cast<size_t>(at));
                break;
            }

            case 6: // splice in a part of another file
                if (!others.empty())
                {
                    const auto& other = others[static_cast<size_t>(random.nextInt(static_cast<int>(others.size())))];
                    const auto otherSize = static_cast<int>(other.getSize());
                    const auto from = random.nextInt(otherSize + 1);
                    const auto length = random.nextInt(otherSize - from + 1);
                    // The tail of the data is dropped before the part is appended: position 3 and
                    // a part of 5 bytes give 8 bytes.
                    data.setSize(static_cast<size_t>(at));
                    data.append(other.begin() + from, static_cast<size_t>(length));
                }
                break;

            default: // set a byte
                if (size > 0)
                    data[random.nextInt(size)] = static_cast<char>(random.nextInt(256));
                break;
        }
    }

    return data;
}

juce::ValueTree Mutator::mutateTree(const juce::ValueTree& input)
{
    // A ValueTree copied by assignment would share its nodes with the input, and the changes would
    // reach the caller's tree.
    auto root = input.createCopy();
    std::vector<juce::ValueTree> nodes;
    collect(root, nodes);

    for (int change = 1 + random.nextInt(3); --change >= 0;)
    {
        auto node = nodes[static_cast<size_t>(random.nextInt(static_cast<int>(nodes.size())))];
        auto parent = node.getParent();

        switch (random.nextInt(10))
        {
            case 0:
            case 1:
                node.setProperty(nameOfProperty(node, random), oddValue(), nullptr);
                break;

            case 2: // a property of another type, made from the same text
                if (node.getNumProperties() > 0)
                {
                    const auto name = nameOfProperty(node, random);
                    const auto value = node[name];
                    // Text becomes the integer that it starts with, "12" giving 12 and "abc"
                    // giving 0, and a number such as 5 becomes "5".
                    node.setProperty(name,
                                     value.isString() ? juce::var(value.toString().getLargeIntValue())
                                                      : juce::var(value.toString()),
                                     nullptr);
                }
                break;

            case 3:
                node.removeProperty(nameOfProperty(node, random), nullptr);
                break;

            case 4:
                if (node.getNumChildren() > 0)
                    node.removeChild(random.nextInt(node.getNumChildren()), nullptr);
                break;

            case 5: // a child repeated, at times many times over
                if (node.getNumChildren() > 0)
                {
                    const auto child = node.getChild(random.nextInt(node.getNumChildren()));

                    // Each child is copied with all below it, since a node can have only one
                    // parent.
                    for (int i = random.nextBool() ? 1 : random.nextInt(300); --i >= 0;)
                        node.appendChild(child.createCopy(), nullptr);
                }
                break;

            case 6: // deep nesting
            {
                // Built apart from the tree and attached once complete. The second handle moves
                // down with each level, while the first keeps the top.
                juce::ValueTree nested(node.getType());
                auto innermost = nested;

                for (int depth = random.nextInt(maxNesting); --depth >= 0;)
                {
                    juce::ValueTree next(random.nextBool() ? node.getType() : juce::Identifier("nested"));
                    innermost.appendChild(next, nullptr);
                    innermost = next;
                }

                node.appendChild(nested, nullptr);
                break;
            }

            case 7: // another type
                // The type of a ValueTree is fixed when it is made, so a new node takes over the
                // contents and the place of the old one. The root has no parent to be replaced in
                // and keeps its type.
                if (parent.isValid())
                {
                    juce::ValueTree renamed(random.nextBool() ? juce::Identifier("unknown") : parent.getType());
                    renamed.copyPropertiesAndChildrenFrom(node, nullptr);
                    const auto index = parent.indexOf(node);
                    parent.removeChild(index, nullptr);
                    parent.addChild(renamed, index, nullptr);
                }
                break;

            case 8: // children in another order
                if (node.getNumChildren() > 1)
                    node.moveChild(random.nextInt(node.getNumChildren()), random.nextInt(node.getNumChildren()),
                                   nullptr);
                break;

            default: // a text that holds bytes, such as an archive in base64, damaged inside
                if (node.getNumProperties() > 0)
                {
                    const auto name = nameOfProperty(node, random);
                    juce::MemoryOutputStream decoded;

                    if (node[name].isString() && juce::Base64::convertFromBase64(decoded, node[name].toString()))
                    {
                        // Damaging the decoded bytes and encoding them again keeps the text valid
                        // base64, so the damage gets past the decoding. Without other files given,
                        // the splicing change does nothing here.
                        const auto damaged = mutateBytes(decoded.getMemoryBlock(), {});
                        node.setProperty(name, juce::Base64::toBase64(damaged.getData(), damaged.getSize()), nullptr);
                    }
                }
                break;
        }

        // What was taken out must not be changed any further.
        nodes.clear();
        // This also brings the added nodes within reach of the next change.
        collect(root, nodes);
    }

    return root;
}

std::unique_ptr<juce::XmlElement> Mutator::mutateXml(const juce::XmlElement& input)
{
    auto root = std::make_unique<juce::XmlElement>(input);
    std::vector<juce::XmlElement*> nodes;
    collect(*root, nodes);

    for (int change = 1 + random.nextInt(3); --change >= 0;)
    {
        auto& node = *nodes[static_cast<size_t>(random.nextInt(static_cast<int>(nodes.size())))];
        const auto numAttributes = node.getNumAttributes();
        const auto attribute = numAttributes > 0 && random.nextInt(4) != 0
                                   ? node.getAttributeName(random.nextInt(numAttributes))
                                   : juce::String(random.nextBool() ? "MIDI" : "version");

        switch (random.nextInt(8))
        {
            case 0:
            case 1:
                node.setAttribute(attribute, oddText());
                break;
            case 2:
                node.removeAttribute(attribute);
                break;

            case 3:
                // Without children the bound is still 1, as nextInt needs one above zero; child 0
                // is then null and nothing is removed. Removal deletes the child, which leaves its
                // pointers in the list dangling until the list is rebuilt below.
                if (auto* child = node.getChildElement(random.nextInt(juce::jmax(1, node.getNumChildElements()))))
                    node.removeChildElement(child, true);
                break;

            case 4:
                if (auto* child = node.getChildElement(random.nextInt(juce::jmax(1, node.getNumChildElements()))))
                    for (int i = random.nextBool() ? 1 : random.nextInt(300); --i >= 0;)
                        node.addChildElement(new juce::XmlElement(*child));
                break;

            case 5: // deep nesting
            {
                auto* innermost = &node;

                // A text element has no tag name to repeat.
                const auto tag = node.isTextElement() || random.nextBool() ? juce::String("CHORD") : node.getTagName();
                // Unlike the nesting in a value tree, this grows in place, each new element
                // becoming the parent of the next.
                for (int depth = random.nextInt(maxNesting); --depth >= 0;)
                    innermost = innermost->createNewChildElement(tag);
                break;
            }

            case 6:
                node.setTagName(random.nextBool() ? "UNKNOWN" : (random.nextBool() ? "NOTE" : "CHORDSET"));
                break;

            default:
                node.addTextElement(juce::String::repeatedString("text ", random.nextInt(100)));
                break;
        }

        nodes.clear();
        collect(*root, nodes);
    }

    return root;
}

/** JSON has no binary data, which JUCE writes as its text and asserts on. */
juce::var Mutator::oddJsonValue()
{
    const auto value = oddValue();
    return value.isBinaryData() ? juce::var(value.toString()) : value;
}

juce::var Mutator::mutateJson(const juce::var& input)
{
    // Objects and arrays in a var are shared by reference, so a plain copy would let the changes
    // reach the input.
    auto root = input.clone();
    std::vector<juce::var*> containers;
    collect(root, containers);

    // A plain value has nothing inside to change and is replaced as a whole.
    if (containers.empty())
        return oddJsonValue();

    for (int change = 1 + random.nextInt(3); --change >= 0;)
    {
        auto& container = *containers[static_cast<size_t>(random.nextInt(static_cast<int>(containers.size())))];

        if (auto* object = container.getDynamicObject())
        {
            auto& properties = object->getProperties();
            const auto name = properties.size() > 0 && random.nextInt(4) != 0
                                  ? properties.getName(random.nextInt(properties.size()))
                                  : juce::Identifier(random.nextBool() ? "uid" : "type");

            switch (random.nextInt(5))
            {
                case 0:
                case 1:
                    object->setProperty(name, oddJsonValue());
                    break;
                case 2:
                    object->removeProperty(name);
                    break;

                case 3: // deep nesting
                {
                    juce::var nested = oddJsonValue();

                    // Each pass wraps the value in an array of one item: 5 at depth 2 becomes
                    // [[5]].
                    for (int depth = random.nextInt(maxNesting); --depth >= 0;)
                        nested = juce::Array<juce::var> { nested };

                    object->setProperty(name, nested);
                    break;
                }

                default:
                    object->setProperty(name, object->getProperty(name).toString());
                    break;
            }
        }
        else if (auto* array = container.getArray())
        {
            // An empty array gives index 0. Removing and repeating check for that themselves,
            // while set appends when the index is past the end.
            const auto index = random.nextInt(juce::jmax(1, array->size()));

            switch (random.nextInt(4))
            {
                case 0:
                    if (!array->isEmpty())
                        array->remove(index);
                    break;

                case 1:
                    // Each copy is a clone; otherwise the repeated items would share one object,
                    // and a later change to one would show in all.
                    if (!array->isEmpty())
                        for (int i = random.nextBool() ? 1 : random.nextInt(300); --i >= 0;)
                            array->add((*array)[index].clone());
                    break;

                case 2:
                    array->set(index, oddJsonValue());
                    break;
                default:
                    // Replaces the array itself, which frees it, so the array pointer must not be
                    // used after this. If it was the root, the whole document may now be a plain
                    // value.
                    container = oddJsonValue();
                    break;
            }
        }

        containers.clear();
        collect(root, containers);

        // With no container left there is nothing to pick from, and nextInt would get a bound of
        // zero.
        if (containers.empty())
            break;
    }

    return root;
}

} // namespace Orvanta::Testing
