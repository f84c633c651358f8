"""The stored forms the example generators write, shared by them: the JSON of an editor-made scene (nodes,
transforms, an orthographic camera with its post-effect list, the scene document that
`glimmora bundle encode` turns into a bundle), a package's config naming that bundle, and small PNGs.

Each package numbers its objects in its own space of static ids, so that two packages loaded together
never share an id: a generator makes one `Scene` with its id format and takes its builders from it.

Standard library only.
"""
import base64
import json
import pathlib
import struct
import sys
import zlib

POST_EFFECT_SCRIPTS = "comm:script/tamrixengine/posteffect/"
FLAT_COLOUR = "comm:documents/material/flatcolor.material"


def vector(kind, **parts):
    return dict({"__typename": kind}, **{k: float(v) for k, v in parts.items()})


def v1(x):
    return vector("vector1", x=x)


def v2(x, y):
    return vector("vector2", x=x, y=y)


def v3(x, y, z):
    return vector("vector3", x=x, y=y, z=z)


def table(**entries):
    return dict({"__typename": "table"}, **entries)


def named_texture(name):
    """A stored texture that only names a registered texture ("LAST_QUEUE_TEXTURE", "DEVICE_CAPTURE", a
    mask's name): the material slot holding it shows what is pushed under the name when it draws."""
    return {"__typename": "TextureEntity", "ReferenceName": name}


def old_form_material(path, parameters):
    """The older stored material: its source file and a parameter list set entry by entry when the
    bundle is read, so a slot can take a named texture (named_texture) or a number."""
    return {"__typename": "MaterialEntity", "Version": 1.0,
            "SourceMetadata": table(**{"#1": {"__typename": "PathMetadata", "Path": path}}),
            "ParameterList": table(**parameters)}


def post_effect(script, queue, parameters):
    # The stored form of a post effect: its script, queue, active flag and parameter list.
    return {"__typename": "PostEffectEntity",
            "ScriptPath": table(**{"#1": {"__typename": "PathMetadata", "Path": script}}),
            "Queue": queue, "Active": True, "Parameters": table(**parameters)}


class Scene:
    """Builders of one package's scene objects, numbered in its id space (a format taking the number)."""

    def __init__(self, id_format):
        self.id_format = id_format

    def static_id(self, n):
        return self.id_format % n

    def transform(self, n, position):
        x, y, z = position
        return {"__typename": "TransformComponent", "__reference_uuid": self.static_id(n),
                "LocalPosition": vector("vector3", x=x, y=y, z=z),
                "LocalRotation": vector("Quaternion", x=0, y=0, z=0, w=1),
                "LocalScale": vector("vector3", x=1, y=1, z=1), "Active": True}

    def node(self, n, name, components):
        return {"__typename": "Node", "__reference_uuid": self.static_id(n), "Name": name, "Active": True,
                "Layer": "1", "Components": table(**components), "ChildNodes": table(), "Version": 2.0}

    def camera(self, n, effects=()):
        # ProjectionType 2: orthographic, two units wide and high, drawing the post effects in order.
        chain = {"#%d" % (i + 1): table(PostEffect=effect, Status=True) for i, effect in enumerate(effects)}
        return {"__typename": "CameraComponent", "__reference_uuid": self.static_id(n), "Sequence": 0.0,
                "SequenceCulling": False, "LayerMask": "18446744073709551615",
                "ClearColor": vector("Color", r=0, g=0, b=0, a=1), "ClearFlag": 3.0, "ProjectionType": 2.0,
                "Fov": 60.0, "Aspect": 0.0, "OrthographicWidth": 2.0, "OrthographicHeight": 2.0, "Near": 0.1,
                "Far": 10.0, "Activated": True, "PosteffctList": table(**chain), "Active": True}

    def mesh_render(self, n, mesh, material=FLAT_COLOUR, inputs=None):
        # RenderProperty 5: shown and casting shadows, never culled by its (empty) bind box. With inputs
        # (slot name to value, named_texture for a texture) the material is stored in the older form,
        # whose parameter list hands the slots their values.
        stored = old_form_material(material, inputs) if inputs is not None else {
            "__typename": "MaterialEntity", "Path": material, "Version": 2.0,
            "SourceMetadata": table(**{"#1": {"__typename": "PathMetadata", "Path": material}})}
        return {"__typename": "RenderComponent", "__reference_uuid": self.static_id(n), "Sequence": 0.0,
                "RenderOrder": 1.0, "RenderMode": 0.0, "RenderProperty": 5.0, "ResourceType": 0.0,
                "MaterialEntities": table(**{"#1": stored}), "MeshPath": mesh, "Active": True}

    def document(self, name, root, n=1):
        # The scene's own static id is number 1 unless a package holds several scenes.
        return [{"version": 2, "typename": "Scene",
                 "attributes": {"__typename": "Scene", "__reference_uuid": self.static_id(n), "Name": name,
                                "RootNode": root, "Sequence": 0.0}}]

    def write(self, out, name, root):
        write_json(out, self.document(name, root))

    def write_camera_scene(self, out, name, effects):
        """A scene of one camera at (0, 0, 1) looking down -z with the effects in order (numbers 2-5)."""
        camera = {"#100": self.transform(4, (0, 0, 1)), "#102": self.camera(5, effects)}
        root = self.node(2, "Root", {})
        root["ChildNodes"] = table(camera=self.node(3, "camera", camera))
        self.write(out, name, root)


def first_face_mean(points):
    """The mean of the first face's points of the first frame of a point file, in its point space."""
    values = [float(v) for v in pathlib.Path(points).read_text().split("\n", 1)[0].split()[1:]]
    xs, ys = values[0::2], values[1::2]
    return sum(xs) / len(xs), sum(ys) / len(ys)


def run_commands(doc, **commands):
    """The command line of a generator: `NAME ARG` runs commands[NAME](ARG), anything else prints doc."""
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(doc)
    commands[sys.argv[1]](sys.argv[2])


def write_json(path, value):
    with open(path, "w") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def write_scene_config(folder):
    """The config of a package that is one scene bundle, scene.bundle."""
    config = {"scene": "ress:scene.bundle", "AdvancedShading": False}
    (pathlib.Path(folder) / "config.json").write_text(json.dumps(config, indent=2) + "\n")


def png(width, height, rows, colour_type=2, level=9):
    """The bytes of an 8-bit PNG of the rows (bytes, top row first): colour type 2 RGB, 6 RGBA."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, level))
            + chunk(b"IEND", b""))


def write_coloured_gltf(out, name, positions, indices, colour):
    """A glTF file of one mesh `name`: the triangles `indices` over `positions`, every vertex of the
    colour (0-255 RGB), for `glimmora mesh import`."""
    colour = tuple(c / 255.0 for c in colour) + (1.0,)
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<4f", *colour) for _ in positions)
    data += b"".join(struct.pack("<H", i) for i in indices)
    count = len(positions)
    views, offset = [], 0
    for size in (12 * count, 16 * count, 2 * len(indices)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                      {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC4"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)
