"""The stored form of blueprints in a scene bundle's JSON form, as the effect editor writes them: graphs
(a node blueprint, the scene blueprint with its function libraries, function graphs), their nodes with
their pin records, the links between pins, function parameters and call nodes.

A graph numbers its nodes, pins, links and parameters from one counter (`_UID`). Pin types: 1 data
input, 2 data output, 3 exec input, 4 exec output. A link is recorded on both its pins and in the
graph's link list. Used with scene_json (the scene around the blueprints).

Standard library only.
"""
import scene_json

BLUEPRINT_KEY = "comm:script/bluecore/blueprint.lua"
SCENE_BLUEPRINT_KEY = "comm:script/bluecore/core/blue_scene.lua"
FUNC_INPUT = "bluecore.functioncore.func_input_node"
FUNC_OUTPUT = "bluecore.functioncore.func_output_node"
FUNC_CALL = "bluecore.functioncore.func_call_node"
LOCAL, GLOBAL = 1, 2
DATA_IN, DATA_OUT, EXEC_IN, EXEC_OUT = 1, 2, 3, 4


def key(n):
    return "#%d" % n


def append(table, value):
    """Stores the value after the table's entries (a stored list: keys #1, #2, ...); answers its index."""
    index = sum(1 for k in table if k != "__typename") + 1
    table[key(index)] = value
    return index


class Node:
    """A node record and its pins, by direction: `data_in[k]` is the record of data input k."""

    def __init__(self, graph, path, members):
        self.graph = graph
        self.uid = graph.next_uid()
        self.record = dict({"__typename": "BlueNode", "uid": float(self.uid), "luaPath": path,
                            "pos": scene_json.v2(0, 0), "inputs": scene_json.table(),
                            "outputs": scene_json.table(), "execInputs": scene_json.table(),
                            "execOutputs": scene_json.table(), "debugStatus": False}, **members)
        self.pins = {DATA_IN: {}, DATA_OUT: {}, EXEC_IN: {}, EXEC_OUT: {}}

    def pin(self, pin_type, literal=None, arg_uid=None):
        lists = {DATA_IN: "inputs", DATA_OUT: "outputs", EXEC_IN: "execInputs", EXEC_OUT: "execOutputs"}
        arg_id = len(self.pins[pin_type]) + 1
        pin = {"__typename": "table", "uid": float(self.graph.next_uid()), "nodeUid": float(self.uid),
               "pinType": float(pin_type), "argId": float(arg_id), "links": scene_json.table()}
        if pin_type == DATA_IN:
            pin["useLiteral"] = True
            pin["literal"] = literal
        if arg_uid is not None:
            pin["delAble"] = False
            pin["argUid"] = float(arg_uid)
        self.pins[pin_type][arg_id] = pin
        self.record[lists[pin_type]][key(arg_id)] = pin
        return self


class Graph:
    """A blueprint graph of a stored type ("BluePrint", "BlueScene", "BlueFunction")."""

    def __init__(self, typename, **members):
        self.uid = 0
        self.nodes = scene_json.table()
        self.links = scene_json.table()
        self.record = dict({"__typename": typename, "_UID": 0.0, "bluePrintNodeList": self.nodes,
                            "bluePrintLinkList": self.links, "bluePrintVariableList": scene_json.table()},
                           **members)
        self.record.update({"_version": 1.0, "blueFunctionList": scene_json.table(),
                            "_evDispatcherList": scene_json.table()})

    def next_uid(self):
        self.uid += 1
        self.record["_UID"] = float(self.uid)
        return self.uid

    def node(self, path, **members):
        made = Node(self, path, members)
        self.nodes[key(made.uid)] = made.record
        return made

    def link(self, source, output, target, input_, exec_=False):
        out_pin = source.pins[EXEC_OUT if exec_ else DATA_OUT][output]
        in_pin = target.pins[EXEC_IN if exec_ else DATA_IN][input_]
        uid = self.next_uid()
        self.links[key(uid)] = {"__typename": "table", "linkUid": float(uid), "linkStart": out_pin["uid"],
                                "linkEnd": in_pin["uid"]}
        for pin, other, node in ((out_pin, in_pin, target), (in_pin, out_pin, source)):
            append(pin["links"], {"__typename": "table", "nodeUid": float(node.uid), "pinUid": other["uid"],
                                  "linkUid": float(uid)})
        if not exec_:
            in_pin["useLiteral"] = False

    def add_function(self, function):
        self.record["blueFunctionList"][key(function.ftn_uid)] = function.record


def marker(typename, static_id):
    """A stored marker: BlueSelf (the host node) or BlueprintSelf (the host's blueprint)."""
    return {"__typename": typename, "__reference_uuid": static_id}


class Function(Graph):
    """A function graph of vector3 parameters: its input node `entry` (whose outputs are the inputs) and
    output node `exit` (whose inputs are the outputs); the caller links its body between them."""

    def __init__(self, name, ftn_uid, inputs, outputs):
        Graph.__init__(self, "BlueFunction", _isP=False)
        self.ftn_uid = ftn_uid
        self.params = {True: [], False: []}
        self.entry = self.node(FUNC_INPUT, pos=scene_json.v2(50, 50))
        self.exit = self.node(FUNC_OUTPUT, pos=scene_json.v2(200, 200))
        self.entry.pin(EXEC_OUT)
        self.exit.pin(EXEC_IN)
        for is_input, names in ((True, inputs), (False, outputs)):
            for name in names:
                arg_uid = self.next_uid()
                self.params[is_input].append((name, arg_uid))
                if is_input:
                    self.entry.pin(DATA_OUT)
                else:
                    self.exit.pin(DATA_IN, scene_json.v3(0, 0, 0))
        infos = {is_input: scene_json.table(**{key(i + 1): param_info(name, uid, is_input)
                                               for i, (name, uid) in enumerate(params)})
                 for is_input, params in self.params.items()}
        self.record.update({"startNodeUid": float(self.entry.uid), "endNodeUid": float(self.exit.uid),
                            "inputInfoList": infos[True], "outputInfoList": infos[False],
                            "ftnUid": float(ftn_uid), "dependencies": scene_json.table(), "isNeedReset": True,
                            "funcName": name})
        self.name = name


def param_info(name, arg_uid, is_input):
    return {"__typename": "BlueFunctionPinInfo", "name": name, "base_rtti_name": "vector3", "is_array": False,
            "default_value": scene_json.v3(0, 0, 0), "is_ref": False, "argUid": float(arg_uid), "tips": "",
            "isInput": is_input}


def pin_info(pin_type, arg_id, name, rtti_name, default=None):
    info = {"__typename": "BluePinInfo", "pinType": float(pin_type), "argId": float(arg_id), "name": name,
            "tips": "", "abort": False, "baseRttiName": rtti_name, "isArray": False}
    if default is not None:
        info["default"] = default
    return info


def call(graph, kind, function, arguments, class_id=None, lib_uid=None, self_marker=None):
    """A call node in `graph` of a member function (LOCAL, on its default target: the blueprint itself,
    `self_marker` a BlueprintSelf marker) or of a library function (GLOBAL), its inputs the literals
    `arguments`, with the pins and pin infos the function's parameters give."""
    members = {"ftnUid": float(function.ftn_uid), "ftnType": float(kind), "refName": function.name}
    inputs, outputs = scene_json.table(), scene_json.table()
    if kind == LOCAL:
        members["_clsId"] = class_id
        inputs[key(1)] = pin_info(DATA_IN, 1, "class", class_id, self_marker)
    else:
        members["libUid"] = float(lib_uid)
    members.update({"inputsInfo": inputs, "outputsInfo": outputs})
    node = graph.node(FUNC_CALL, **members)
    node.pin(EXEC_IN).pin(EXEC_OUT)
    if kind == LOCAL:
        node.pin(DATA_IN, self_marker)
    for (name, arg_uid), literal in zip(function.params[True], arguments):
        node.pin(DATA_IN, literal, arg_uid)
        arg_id = len(node.pins[DATA_IN])
        append(inputs, pin_info(DATA_IN, arg_id, name, "vector3", scene_json.v3(0, 0, 0)))
    for name, arg_uid in function.params[False]:
        node.pin(DATA_OUT, arg_uid=arg_uid)
        append(outputs, pin_info(DATA_OUT, len(node.pins[DATA_OUT]), name, "vector3"))
    return node


def library(name, lib_uid, functions):
    """A function library of the scene blueprint, its functions under their uids."""
    return {"__typename": "BlueFtnLib", "_LibName": name, "_LibId": float(lib_uid),
            "_LibFtns": scene_json.table(**{key(f.ftn_uid): f.record for f in functions})}


def component(static_id, instance_key, graph):
    """A blueprint component holding one graph under its instance key."""
    return {"__typename": "BlueprintComponent", "__reference_uuid": static_id,
            "Instances": scene_json.table(**{instance_key: graph.record}), "Active": True}
