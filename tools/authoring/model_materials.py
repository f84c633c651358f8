#!/usr/bin/env python3
"""Writes the model materials of resources/documents/material and of the sticker system's own model
folder resources/docs/glimmora/commaterial.

Model folders pick a material by kind (plain, metallic-roughness, reflection) and, for skinned
meshes, by skinning kind (matrix or dual quaternion), bone count and transparency: the name
nl_skeleton<bones>bdual_t.material is a dual-quaternion skinned, transparent, plain material for
meshes of up to <bones> bones. The engine deforms skinned vertices itself before they are drawn, so
the skinned materials draw like their unskinned kinds; the transparent ones blend by alpha behind
opaque geometry. Bone counts below are the ones this tool writes.

    python3 tools/authoring/model_materials.py            # rewrite the files
    python3 tools/authoring/model_materials.py --check    # fail when a committed file differs
"""
import pathlib
import sys

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources"
ROOT = RESOURCES / "documents" / "material"
# The 3D stickers' materials ("docs:glimmora/commaterial/..."): the same kinds, plus the transparent
# simple material of the version "3.0" models.
STICKER_ROOT = RESOURCES / "docs" / "glimmora" / "commaterial"
BONE_COUNTS = (30, 60, 90, 120)
INCLUDES = (
    '#include "comm:documents/material/shaders/lit.shader"\n'
    '#include "comm:documents/material/shaders/outputs.shader"\n'
)
OPAQUE = ("OPAQUE", "{ ALPAH_OFF }", "{ CULL_FACE_BACK, DEPTH_MASK_ON, DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }")
BLENDED = (
    "TRANSPARENT",
    "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE_MINUS_SRC_ALPHA }",
    "{ CULL_FACE_BACK, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }",
)


def material(comment, define, vertex, fragment, state=OPAQUE, parameters="LIGHT_DIRECTION = 0.3 0.5 1, LIGHT_AMBIENT = 0.35"):
    queue, alpha, draw = state
    parts = ", ".join(f'"{p}"' for p in fragment + ["OutputColor"])
    return (
        f"// {comment}\n{INCLUDES}\n#MATERIAL_DEFINE {define}\nRENDER_QUEUE = {queue}\nCOLOR_MASK = COLOR_RGBA\n"
        f"ALPAH_MODE = {alpha}\nDRAW_MODE = {draw}\nSTENCIL_MODE = {{ STENCIL_OFF }}\n"
        f'VERTEX_SHADER = {{ "{vertex}" }}\nFRAGMENT_SHADER = {{ {parts} }}\n'
        f"PARAMETERS = {{ {parameters} }}\n#END_DEFINE\n"
    )


def files():
    out = {
        "nl_simple.material": material("A lit model: TEXTURE_DIFFUSE under a directional light.", "NlSimple",
                                       "TransformLit", ["LitDiffuse"]),
        "pbr.material": material("A lit metallic-roughness model: TEXTURE_ALDEBO and TEXTURE_AMR.", "Pbr",
                                 "TransformLit", ["LitMetallicRoughness"]),
        "nl_reflection.material": material(
            "A lit model with a sphere-mapped TEXTURE_REFLECTION mixed in by UNIFORM_REFFACTOR.", "NlReflection",
            "TransformLit", ["LitDiffuse", "AddReflection"]),
        "nl_outline.material": material(
            "The outline pass: the mesh pushed out along its normals by EDGE_WIDTH, in Main_Color.", "NlOutline",
            "TransformOutline", ["OutlineColor"],
            ("OPAQUE", "{ ALPAH_OFF }", "{ CULL_FACE_FRONT, DEPTH_MASK_ON, DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }"),
            "Main_Color = 0 0 0 1, EDGE_WIDTH = 0.02, MIN_WIDTH = 0.01, OFFSET_SCALE = 1, RANGE_DISTANCE = 2"),
    }
    for bones in BONE_COUNTS:
        for kind in ("matrix", "dual"):
            for suffix, state in (("", OPAQUE), ("_t", BLENDED)):
                look = "transparent" if suffix else "opaque"
                out[f"nl_skeleton{bones}b{kind}{suffix}.material"] = material(
                    f"A skinned ({kind}, up to {bones} bones), {look}, lit model.", f"NlSkeleton{kind.title()}",
                    "TransformLit", ["LitDiffuse"], state)
                out[f"pbr_skeleton{bones}b{kind}{suffix}.material"] = material(
                    f"A skinned ({kind}, up to {bones} bones), {look}, lit metallic-roughness model.",
                    f"PbrSkeleton{kind.title()}", "TransformLit", ["LitMetallicRoughness"], state)
    return out


def sticker_files():
    out = {name: text for name, text in files().items()
           if name.startswith("nl_skeleton") or name in ("nl_simple.material", "pbr.material", "nl_reflection.material")}
    out["nl_simple_t.material"] = material("A lit model, blended by alpha: TEXTURE_DIFFUSE under a directional light.",
                                           "NlSimpleTransparent", "TransformLit", ["LitDiffuse"], BLENDED)
    return out


def reflection_advanced():
    text = material(
        "The extra lighting: a reflective lit model with TEXTURE_EMSSION added, scaled by the blue channel of"
        " TEXTURE_NORMAL.", "NlReflectionAdv", "TransformLit", ["LitDiffuse", "AddReflection", "AddEmission"])
    return text.replace('#include "comm:documents/material/shaders/outputs.shader"\n',
                        '#include "comm:documents/material/shaders/extralight.shader"\n'
                        '#include "comm:documents/material/shaders/outputs.shader"\n')


def outputs():
    for name, text in files().items():
        yield ROOT / name, text
    yield ROOT / "nl_reflectionadv.material", reflection_advanced()
    for name, text in sticker_files().items():
        yield STICKER_ROOT / name, text


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in outputs():
        name = str(path.relative_to(RESOURCES))
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if stale:
        print("model_materials: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
