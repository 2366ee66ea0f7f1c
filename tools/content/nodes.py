"""The pieces every template is made of: objects with their place and components, primitives with their
shared materials, labels, triggers and contact shadows."""

from content_output import write_json


MATERIALS = {}


def material(colour):
    """The shared material of one colour, "Palette/RRGGBB" (or with alpha)."""
    key = "Palette/" + colour.lstrip("#").upper()
    MATERIALS[key] = {"color": colour.upper()}
    return {"asset": key}


def surface(colour, picture):
    """A material of one colour over a pale picture (World/Paving, ...): "World/<picture>-RRGGBB"."""
    key = "World/%s-%s" % (picture.split("/")[-1], colour.lstrip("#").upper())
    MATERIALS[key] = {"color": colour.upper(), "texture": picture}
    return {"asset": key}


def write_materials():
    for key, fields in sorted(MATERIALS.items()):
        write_json("materials/" + key + ".json", fields)


def r(value):
    return round(value, 3)


def node(name, pos=None, rot=None, scale=None, components=None, children=None, active=True):
    made = {"name": name}
    if not active:
        made["active"] = False
    transform = {}
    if pos is not None:
        transform["localPosition"] = [r(v) for v in pos]
    if rot is not None:
        transform["localEulerAngles"] = [r(v) for v in rot]
    if scale is not None:
        transform["localScale"] = [r(v) for v in scale]
    if transform:
        made["transform"] = transform
    if components:
        made["components"] = components
    if children:
        made["children"] = children
    return made


def nested(template, name, pos, rot=None):
    made = {"template": template, "name": name}
    transform = {"localPosition": [r(v) for v in pos]}
    if rot is not None:
        transform["localEulerAngles"] = [r(v) for v in rot]
    made["transform"] = transform
    return made


def shape(name, mesh, pos, size, colour, rot=None, picture=None):
    """One primitive. `size` is the extent in local units (Cylinder and Capsule: diameter, height); with
    a `picture` its colour tints that picture."""
    if mesh in ("Cylinder", "Capsule"):
        scale = [size[0], size[1] / 2.0, size[2]]
    elif mesh == "Plane":
        scale = [size[0] / 10.0, 1, size[2] / 10.0]
    elif mesh == "Slab":
        scale = [size[0], size[1] / 0.1, size[2]]
    else:
        scale = size
    look = surface(colour, picture) if picture else material(colour)
    return node(name, pos, rot, scale, [{"type": "MeshRenderer", "mesh": mesh, "material": look}])


# Every label over the world is ringed in black: read on the pale track, the grass and the sky alike.
LABEL_OUTLINE = {"outlineColor": "#000000", "outlineWidth": 0.1}


def label(name, pos, size, colour="#FFFFFF", text=""):
    return node(name, pos, components=[dict({"type": "TextMesh", "text": text, "characterSize": size,
                                             "color": colour}, **LABEL_OUTLINE)])


def trigger(size, center):
    return {"type": "BoxCollider", "isTrigger": True, "size": size, "center": center}


def shadow_blob(name, pos, width, depth, strength=1.0):
    """A soft dark blob laid on the ground under something standing there: its contact shadow."""
    renderer = {"type": "SpriteRenderer", "sprite": {"asset": "Effects/Shadow"}, "size": [r(width), r(depth)]}
    if strength != 1.0:
        renderer["color"] = [1, 1, 1, r(strength)]
    return node(name, pos, [90, 0, 0], components=[renderer])


def darker(colour, factor):
    c = colour.lstrip("#")
    return "#" + "".join("%02X" % int(int(c[i:i + 2], 16) * factor) for i in (0, 2, 4))
