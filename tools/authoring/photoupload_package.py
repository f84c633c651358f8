#!/usr/bin/env python3
"""Writes the example package examples/photoupload: a picture the user picks, shown as the screen's
background, and a sticker the user drags and turns, as the effect editor makes such a scene with the
photo-upload, screen-image and screen-touch behaviours, played by the camera host file
examples/photoupload/host.txt.

One orthographic camera at (0, 0, 1) (a view two units wide and high) and, on the clip-space square
comm:documents/mesh/default.dynamicmesh (texture coordinate (0, 0) at the top left):

- "background": comm:documents/editor_shaders/2d/screen_image_bg.material whose _BlendTex is the
  texture made by reference to "PHOTO_UPLOAD1", with a screen transform and a ScreenImageBG: the
  picture published under that name repeats over the window at its own pixel size;
- "photo": a PhotoUpload asking for a photo (TextureType PHOTO): the blank picture until the host
  answers, then the user's pick, cached across a reload of the package;
- "sticker": the picture sticker.png (STICKER_SIZE, magenta) through
  comm:documents/editor_shaders/2d/sticker_quad.material, at local position STICKER_AT and scale
  STICKER_SCALE, with a StickerQuad and a ScreenTouchBehavior without a camera: a drag moves the node
  by half the screen difference, the material draws the quad at twice the node's position, so the
  sticker follows the finger; a twist turns it;
- "flash": a white square at FLASH_AT of half size FLASH_HALF, scaled to nothing; its blueprint's
  "PhotoUploadResponse" (of the photo's PhotoUpload) shows it for FLASH_SECONDS each time a picture
  arrives.

    python3 tools/authoring/photoupload_package.py scene /tmp/photoupload.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/photoupload.json examples/photoupload/scene.bundle
    python3 tools/authoring/photoupload_package.py package examples/photoupload
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import blueprint_json as bj  # noqa: E402
import scene_json  # noqa: E402

MESH = "comm:documents/mesh/default.dynamicmesh"
BACKGROUND = "comm:documents/editor_shaders/2d/screen_image_bg.material"
STICKER = "comm:documents/editor_shaders/2d/sticker_quad.material"
FLAT = "comm:documents/material/flatcolor.material"
PHOTO_PATH = "comm:script/tressel3/PhotoUploadBehavior"
BG_PATH = "comm:script/tressel3/ScreenImageBGBehavior"
QUAD_PATH = "comm:script/tressel3/StickerQuadBehavior"
TOUCH_PATH = "comm:script/tressel3/ScreenTouchBehavior"
PHOTO = 2.0  # the host request type of a photo
FOLDER = "bluecore.bluenodes."

STICKER_AT, STICKER_SCALE = (0.25, 0.25), 0.2  # the node: its quad's centre is drawn at twice this
STICKER_SIZE, STICKER_COLOUR = (64, 64), (230, 30, 200)
PICKED_SIZE = (90, 160)  # the picked picture: its left half PICKED_LEFT, its right half PICKED_RIGHT
PICKED_LEFT, PICKED_RIGHT = (240, 140, 20), (20, 160, 170)
FLASH_AT, FLASH_HALF, FLASH_SECONDS = (-0.8, 0.85), 0.1, 0.05

SCENE = scene_json.Scene("9a070b1d0000000000000000%08x")
CAMERA = 5
PHOTO_NODE, PHOTO_SCRIPT = 30, 31
FLASH_NODE, FLASH_SELF = 50, 59


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def script(n, instances):
    return {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n), "Active": True,
            "Instances": scene_json.table(**instances)}


def behaviour(n, name, **members):
    return dict({"__typename": name, "__reference_uuid": SCENE.static_id(n)}, **members)


def background(n):
    render = SCENE.mesh_render(n + 2, MESH, material=BACKGROUND,
                               inputs={"_BlendTex": scene_json.named_texture("PHOTO_UPLOAD1")})
    render["RenderOrder"] = 0.0  # drawn first: the rest lies over it
    screen = {"__typename": "ScreenTransformComponent", "__reference_uuid": SCENE.static_id(n + 3),
              "WindowAspect": 1.0, "TexAspect": 1.0, "Active": True}
    return SCENE.node(n, "background", {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#101": render,
                                        "#110": script(n + 4, {BG_PATH: behaviour(n + 5, "ScreenImageBG")}),
                                        "#172": screen})


def photo(n):
    upload = behaviour(n + 2, "PhotoUpload", TextureType=PHOTO)
    return SCENE.node(n, "photo", {"#100": SCENE.transform(n + 3, (0, 0, 0)),
                                   "#110": script(n + 1, {PHOTO_PATH: upload})})


def sticker(n):
    x, y = STICKER_AT
    placed = SCENE.transform(n + 1, (x, y, 0.0))
    placed["LocalScale"] = scene_json.v3(STICKER_SCALE, STICKER_SCALE, 1.0)
    picture = {"__typename": "TextureEntity", "Path": "ress:sticker.png"}
    render = SCENE.mesh_render(n + 2, MESH, material=STICKER, inputs={"_MainTex": picture})
    render["RenderOrder"] = 2.0
    touch = behaviour(n + 6, "ScreenTouchBehavior", position=True, scale=True, rotate=True, reversePosX=False)
    return SCENE.node(n, "sticker", {"#100": placed, "#101": render,
                                     "#110": script(n + 4, {QUAD_PATH: behaviour(n + 5, "StickerQuad"),
                                                            TOUCH_PATH: touch})})


def flash_blueprint():
    graph = bj.Graph("BluePrint", _clsName="PhotoFlash", _clsId="Blue_9a070b1d0000000000000002")
    self_marker = bj.marker("BlueSelf", SCENE.static_id(FLASH_SELF))
    upload = graph.node("bluecore.reference.blue_scriptcomp_ins_ref", comp=reference(PHOTO_SCRIPT),
                        compName="photo", ins=PHOTO_PATH).pin(bj.DATA_OUT)
    arrived = graph.node(FOLDER + "user.photo_upload_response").pin(bj.DATA_IN).pin(bj.EXEC_OUT)
    del arrived.pins[bj.DATA_IN][1]["literal"]
    graph.link(upload, 1, arrived, 1)
    shown = graph.node(FOLDER + "tamrixengine.componet.transform.set_local_scale")
    shown.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v3(FLASH_HALF, FLASH_HALF, 1.0))
    shown.pin(bj.DATA_OUT).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    delay = graph.node(FOLDER + "controlflow.delay").pin(bj.DATA_IN, FLASH_SECONDS)
    for _ in range(4):  # start, suspend, replay, reset
        delay.pin(bj.EXEC_IN)
    delay.pin(bj.EXEC_OUT)
    hidden = graph.node(FOLDER + "tamrixengine.componet.transform.set_local_scale")
    hidden.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v3(0.0, 0.0, 0.0))
    hidden.pin(bj.DATA_OUT).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    graph.link(arrived, 1, shown, 1, exec_=True)
    graph.link(shown, 1, delay, 3, exec_=True)  # replay: every picture restarts the countdown
    graph.link(delay, 1, hidden, 1, exec_=True)
    return graph


def flash(n):
    placed = SCENE.transform(n + 1, (FLASH_AT[0], FLASH_AT[1], 0.0))
    placed["LocalScale"] = scene_json.v3(0.0, 0.0, 0.0)
    white = {"FLAT_COLOR": scene_json.vector("vector4", x=1.0, y=1.0, z=1.0, w=1.0)}
    render = SCENE.mesh_render(n + 2, MESH, material=FLAT, inputs=white)
    render["RenderOrder"] = 3.0
    return SCENE.node(n, "flash", {"#100": placed, "#101": render,
                                   "#111": bj.component(SCENE.static_id(n + 3), bj.BLUEPRINT_KEY, flash_blueprint())})


def scene(out):
    root = SCENE.node(2, "Root", {})
    camera = SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(CAMERA)})
    root["ChildNodes"] = scene_json.table(camera=camera, background=background(10), photo=photo(PHOTO_NODE),
                                          sticker=sticker(40), flash=flash(FLASH_NODE))
    SCENE.write(out, "photoupload", root)


def halves(size, left, right):
    width, height = size
    return [bytes(c for x in range(width) for c in (left if x < width // 2 else right)) for _ in range(height)]


def package(folder):
    path = pathlib.Path(folder)
    path.mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)
    w, h = STICKER_SIZE
    (path / "sticker.png").write_bytes(scene_json.png(w, h, halves(STICKER_SIZE, STICKER_COLOUR, STICKER_COLOUR)))
    w, h = PICKED_SIZE
    (path / "picked.png").write_bytes(scene_json.png(w, h, halves(PICKED_SIZE, PICKED_LEFT, PICKED_RIGHT)))


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
