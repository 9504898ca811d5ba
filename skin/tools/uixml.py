"""A small writer of Qt Designer layout files, used by make_layouts.py.

Layouts with hundreds of repeated controls (31 band columns, six channel strips) are generated
so that every name, index and size stays consistent; the generated .ui files are committed and
open in Qt Designer as usual.
"""
from xml.sax.saxutils import escape

_counter = [0]


def _auto(prefix):
    _counter[0] += 1
    return f"{prefix}_{_counter[0]}"


def _value(v):
    if isinstance(v, bool):
        return f"<bool>{'true' if v else 'false'}</bool>"
    if isinstance(v, int):
        return f"<number>{v}</number>"
    if isinstance(v, Enum):
        return f"<enum>{v.text}</enum>"
    if isinstance(v, Set):
        return f"<set>{v.text}</set>"
    if isinstance(v, Rect):
        return f"<rect><x>0</x><y>0</y><width>{v.w}</width><height>{v.h}</height></rect>"
    if isinstance(v, Size):
        return f"<size><width>{v.w}</width><height>{v.h}</height></size>"
    return f"<string>{escape(str(v))}</string>"


class Enum:
    def __init__(self, text):
        self.text = text


class Set:
    def __init__(self, text):
        self.text = text


class Size:
    def __init__(self, w, h):
        self.w, self.h = w, h


class Rect(Size):
    pass


class Widget:
    def __init__(self, cls, name=None, layout=None, **props):
        self.cls = cls
        self.name = name or _auto(cls.lower().lstrip("q"))
        self.layout = layout
        self.props = {}
        self.dyn = {}
        self.items = []  # combo items
        for k, v in props.items():
            self.set(k, v)

    def set(self, key, value):
        self.props[key] = value
        return self

    def dynamic(self, key, value):
        self.dyn[key] = value
        return self

    def fixed(self, w=None, h=None):
        if w is not None:
            self.props["minimumSize"] = Size(w, self.props.get("minimumSize", Size(0, 0)).h)
            self.props["maximumSize"] = Size(w, self.props.get("maximumSize", Size(16777215, 16777215)).h)
        if h is not None:
            self.props["minimumSize"] = Size(self.props.get("minimumSize", Size(0, 0)).w, h)
            self.props["maximumSize"] = Size(self.props.get("maximumSize", Size(16777215, 16777215)).w, h)
        return self

    def xml(self, indent):
        pad = " " * indent
        out = [f'{pad}<widget class="{self.cls}" name="{self.name}">']
        for k, v in self.props.items():
            out.append(f'{pad} <property name="{k}">{_value(v)}</property>')
        for k, v in self.dyn.items():
            out.append(f'{pad} <property name="{k}" stdset="0">{_value(v)}</property>')
        for text in self.items:
            out.append(f'{pad} <item><property name="text">{_value(text)}</property></item>')
        if self.layout is not None:
            out.append(self.layout.xml(indent + 1))
        out.append(f"{pad}</widget>")
        return "\n".join(out)


class Spacer:
    def __init__(self, horizontal=True, w=0, h=0, fixed=False):
        self.horizontal, self.w, self.h, self.fixed = horizontal, w, h, fixed
        self.name = _auto("spacer")

    def xml(self, indent):
        pad = " " * indent
        orient = "Qt::Horizontal" if self.horizontal else "Qt::Vertical"
        policy = ""
        if self.fixed:
            policy = f'{pad} <property name="sizeType"><enum>QSizePolicy::Fixed</enum></property>\n'
        return (f'{pad}<spacer name="{self.name}">\n'
                f'{pad} <property name="orientation"><enum>{orient}</enum></property>\n'
                f"{policy}"
                f'{pad} <property name="sizeHint" stdset="0"><size><width>{self.w}</width>'
                f"<height>{self.h}</height></size></property>\n"
                f"{pad}</spacer>")


class Layout:
    def __init__(self, cls, margins=(0, 0, 0, 0), spacing=4, stretch=None, hspacing=None,
                 vspacing=None):
        self.cls = cls
        self.name = _auto(cls.lower().lstrip("q"))
        self.margins = margins
        self.spacing = spacing
        self.hspacing, self.vspacing = hspacing, vspacing
        self.stretch = stretch
        self.children = []  # (element, attrs)

    def add(self, element, row=None, col=None, rowspan=1, colspan=1, align=None):
        attrs = ""
        if row is not None:
            attrs += f' row="{row}" column="{col}"'
            if rowspan != 1:
                attrs += f' rowspan="{rowspan}"'
            if colspan != 1:
                attrs += f' colspan="{colspan}"'
        if align:
            attrs += f' alignment="{align}"'
        self.children.append((element, attrs))
        return element

    def xml(self, indent):
        pad = " " * indent
        stretch = f' stretch="{self.stretch}"' if self.stretch else ""
        out = [f'{pad}<layout class="{self.cls}" name="{self.name}"{stretch}>']
        if self.cls == "QGridLayout" and (self.hspacing is not None or self.vspacing is not None):
            out.append(f'{pad} <property name="horizontalSpacing"><number>{self.hspacing}</number></property>')
            out.append(f'{pad} <property name="verticalSpacing"><number>{self.vspacing}</number></property>')
        else:
            out.append(f'{pad} <property name="spacing"><number>{self.spacing}</number></property>')
        for side, m in zip(("left", "top", "right", "bottom"), self.margins):
            out.append(f'{pad} <property name="{side}Margin"><number>{m}</number></property>')
        for element, attrs in self.children:
            out.append(f"{pad} <item{attrs}>")
            out.append(element.xml(indent + 2))
            out.append(f"{pad} </item>")
        out.append(f"{pad}</layout>")
        return "\n".join(out)


def hbox(*children, margins=(0, 0, 0, 0), spacing=4, stretch=None):
    lay = Layout("QHBoxLayout", margins, spacing, stretch)
    for c in children:
        lay.add(c)
    return lay


def vbox(*children, margins=(0, 0, 0, 0), spacing=4, stretch=None):
    lay = Layout("QVBoxLayout", margins, spacing, stretch)
    for c in children:
        lay.add(c)
    return lay


CUSTOM = {
    "UIArrowEdit": ("QWidget", "ui/arrow_edit.h"),
    "Curve": ("QFrame", "graph/ui_equalizer.h"),
    "CurveAc": ("QFrame", "graph/ui_equalizer_ac.h"),
    "CircleProgress": ("QProgressBar", "ui/circle_progress_ui.h"),
    "SButton": ("QPushButton", "ui/sbutton_ui.h"),
}


def document(root, window_class, path):
    customs = sorted({cls for cls in _classes(root) if cls in CUSTOM})
    parts = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">',
             f" <class>{window_class}</class>", root.xml(1)]
    if customs:
        parts.append(" <customwidgets>")
        for cls in customs:
            extends, header = CUSTOM[cls]
            parts.append(f"  <customwidget><class>{cls}</class><extends>{extends}</extends>"
                         f"<header>{header}</header></customwidget>")
        parts.append(" </customwidgets>")
    parts += [" <resources/>", " <connections/>", "</ui>", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


def _classes(w):
    if isinstance(w, Widget):
        yield w.cls
        if w.layout is not None:
            yield from _classes(w.layout)
    elif isinstance(w, Layout):
        for c, _ in w.children:
            yield from _classes(c)
