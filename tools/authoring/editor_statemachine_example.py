#!/usr/bin/env python3
"""Writes the state-machine example of examples/editor: a scene of the skinned figure of
examples/animswitch (statemachine.json, its bundle form statemachine.scene through `glimmora bundle
encode`), the figure's files as a project folder (statemachine/figure: the mesh, the skeleton and two
clips) and the editor action file statemachine.txt. The action file builds the figure's state machine
through the undoable commands: one machine, the states "Wave" (wave.animation, the default) and
"Reach" (reach.animation), a transition between them (FADE seconds) whose first condition is bound to
the Boolean parameter "go"; it runs the machine, looks at ten frames of the first clip, raises "go",
looks at ten frames of the blend into the second clip, takes back the last three commands, looks at
five more frames and saves the scene.

The figure stands at the origin scaled by SCALE (tests/tools/editor_command_test.cpp predicts the
hand's place in the edit view from it and from the clips' keys).

    python3 tools/authoring/editor_statemachine_example.py build/ci/tools/glimmora/glimmora examples/editor
    build/ci/tools/glimmora/glimmora editor examples/editor/statemachine.txt --out /tmp/statemachine \\
        --project examples/editor/statemachine

Standard library only.
"""
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_json as sj  # noqa: E402

SCALE = 2.0
FADE = 0.2
FIGURE = "proj:figure/"
CLIPS = ["wave", "reach"]
FILES = ["figure.mesh", "rig.skeleton"] + [name + ".animation" for name in CLIPS]

ACTIONS = """\
# The figure's state machine built in the editor: two states, a transition raised by a Boolean
# parameter; the machine runs, the parameter is raised, and the last three commands are taken back.
open 'statemachine.scene'
cmd create_statemachine_command 'scene/figure'
cmd create_state_command 'scene/figure' as wave
cmd change_state_name_command 'scene/figure' $wave 'Wave'
cmd state_select_animation_cmd 'scene/figure' 'proj:figure/wave.animation' $wave
cmd create_state_command 'scene/figure' as reach
cmd change_state_name_command 'scene/figure' $reach 'Reach'
cmd state_select_animation_cmd 'scene/figure' 'proj:figure/reach.animation' $reach
cmd set_default_state_command 'scene/figure' 0 $wave
cmd create_transition_command 'scene/figure' $wave $reach as toreach
cmd set_fadingtime 'scene/figure' $toreach %(fade)s
cmd create_parameter_command 'scene/figure' 3 as go
cmd parameter_property_change_command 'scene/figure' 0 $go 'Name' 'go'
cmd set_parameter_to_condition_command 'scene/figure' 0 $toreach 'condition1' $go
query get_param_names_command 'scene/figure' 0
cmd run_statemachine_cmd 'scene/figure'
query is_statemachine_running_command 'scene/figure'
frames 10
cmd parameter_property_change_command 'scene/figure' 0 $go 'BoolValue' true
frames 10
undo
undo
undo
frames 5
save 'statemachine.scene'
""" % {"fade": FADE}


def scene():
    s = sj.Scene("e0170b00000000000000000000%06d")
    transform = s.transform(21, (0, 0, 0))
    transform["LocalScale"] = sj.vector("vector3", x=SCALE, y=SCALE, z=SCALE)
    figure = s.node(20, "figure", {
        "#100": transform,
        "#101": {"__typename": "SkeletonComponent", "__reference_uuid": s.static_id(22), "Active": True,
                 "SkinningKind": 1.0, "SkeletonPath": FIGURE + "rig.skeleton"},
        "#102": {"__typename": "SkinComponent", "__reference_uuid": s.static_id(23), "Active": True,
                 "HasScale": False},
        "#103": s.mesh_render(24, FIGURE + "figure.mesh"),
        "#104": {"__typename": "AnimationComponent", "__reference_uuid": s.static_id(25), "Active": True,
                 "AnimationFiles": sj.table(**{"#%d" % (k + 1): FIGURE + name + ".animation"
                                               for k, name in enumerate(CLIPS)})}})
    root = s.node(2, "Root", {})
    root["ChildNodes"] = sj.table(figure=figure)
    return s.document("statemachine", root)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    glimmora, out = sys.argv[1], pathlib.Path(sys.argv[2])
    source = pathlib.Path(__file__).resolve().parents[2] / "examples/animswitch/figure"
    (out / "statemachine/figure").mkdir(parents=True, exist_ok=True)
    for name in FILES:
        shutil.copyfile(source / name, out / "statemachine/figure" / name)
    sj.write_json(out / "statemachine.json", scene())
    subprocess.run([glimmora, "bundle", "encode", str(out / "statemachine.json"), str(out / "statemachine.scene")],
                   check=True)
    (out / "statemachine.txt").write_text(ACTIONS)


if __name__ == "__main__":
    main()
