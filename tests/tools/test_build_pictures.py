import pathlib
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from artwork import build_pictures

ARTWORK = pathlib.Path(__file__).parents[2] / "resources" / "artwork"


class Manifest(unittest.TestCase):
    def test_every_drawn_picture_has_a_source(self):
        pictures = build_pictures.read_manifest(ARTWORK / "pictures.txt")
        missing = [p.name for p in pictures if p.drawn and not (ARTWORK / f"{p.source_file}.svg").is_file()]
        self.assertEqual(missing, [])

    def test_rejects_what_it_cannot_draw(self):
        cases = {
            "twice": "a_png 2x2 icons/close off\na_png 2x2 icons/close on\n",
            "no size": "a_png big icons/close off\n",
            "unknown state": "a_png 2x2 icons/close dim\n",
            "no extension": "a 2x2 icons/close off\n",
            "a field short": "a_png 2x2 icons/close\n",
        }
        for case, text in cases.items():
            with self.subTest(case), tempfile.NamedTemporaryFile("w", suffix=".txt") as manifest:
                manifest.write(text)
                manifest.flush()
                with self.assertRaises(ValueError):
                    build_pictures.read_manifest(manifest.name)


class Styling(unittest.TestCase):
    def styled(self, state):
        with tempfile.TemporaryDirectory() as folder:
            source = pathlib.Path(folder) / "dot.svg"
            source.write_text('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" stroke="currentColor">'
                              '<circle r="7"/><circle class="when-on" r="3" fill="currentColor"/>'
                              '<path class="when-off" d="M0 0"/></svg>')
            picture = build_pictures.Picture(1, ["dot_on_icon_png", "48x48", "dot", state])
            return ElementTree.fromstring(build_pictures.styled_source(picture, pathlib.Path(folder)))

    def test_each_state_keeps_its_own_parts_in_its_colour(self):
        for state, kept, colour, opacity in (("off", "when-off", "#FFFFFF", "0.45"),
                                             ("on", "when-on", "#FFFFFF", "0.9"),
                                             ("lit", "when-on", "#5EADB2", "1")):
            with self.subTest(state):
                root = self.styled(state)
                self.assertEqual((root.get("width"), root.get("height")), ("48", "48"))
                group = root[0]
                self.assertEqual(group.get("opacity"), opacity)
                classes = [child.get("class") for child in group if child.get("class")]
                self.assertEqual(classes, [kept])
                self.assertEqual(group[0].get("stroke", root.get("stroke")), colour)


if __name__ == "__main__":
    unittest.main()
