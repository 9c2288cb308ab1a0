# Builds the synthetic scene from our scene file ($LRC_SYNTH_SCENE, written by
# `lrc_bench --write-scene`) and prints the average cost of a whole frame over
# $LRC_FRAMES frames after $LRC_WARMUP frames. Without a scene file it measures an
# empty project. Run headless with a fixed frame time:
#   LRC_SYNTH_SCENE=/tmp/Synthetic.json godot3-server --path . --fixed-fps 60
extends Node2D

const PX = 108.0  # pixels per world unit of our camera (1080 / 10)

var tool_script = preload("res://tool.gd")
var timer_script = preload("res://timer.gd")
var warmup = 120
var frames = 6000
var count = 0
var start_usec = 0
var tools = []

func _ready():
	var w = OS.get_environment("LRC_WARMUP")
	var f = OS.get_environment("LRC_FRAMES")
	if w != "": warmup = int(w)
	if f != "": frames = int(f)
	var path = OS.get_environment("LRC_SYNTH_SCENE")
	if path != "":
		var objects = read_scene(path)
		if objects == null:
			get_tree().quit(1)
			return
		for o in objects:
			build(o, self)
	print("godot nodes: %d" % get_tree().get_node_count())

func read_scene(path):
	var file = File.new()
	if file.open(path, File.READ) != OK:
		printerr("cannot read ", path)
		return null
	var text = ""
	while not file.eof_reached():
		var line = file.get_line()
		if not line.strip_edges().begins_with("//"):
			text += line + "\n"
	file.close()
	var parsed = JSON.parse(text)
	if parsed.error != OK:
		printerr(path, ":", parsed.error_line, ": ", parsed.error_string)
		return null
	return parsed.result["objects"]

# Ours is y up in world units, Godot y down in pixels.
func to_px(v):
	return Vector2(v[0] * PX, -v[1] * PX)

func build(o, parent):
	var comps = {}
	for c in o.get("components", []):
		comps[c["type"]] = c
	var n
	if comps.has("BoxCollider"):
		n = Area2D.new()
		if comps.has("SynthTool"):
			n.set_script(tool_script)
			var t = comps["SynthTool"]
			n.centre = to_px(t["centre"])
			n.radius = Vector2(t["radius"][0], -t["radius"][1]) * PX
			n.speed = t["speed"]
			n.phase = t["phase"]
			tools.append(n)
		# Scenery is seen by the tools but watches nothing itself.
		n.monitoring = comps.has("Rigidbody2D")
		var rect = RectangleShape2D.new()
		var size = comps["BoxCollider"]["size"]
		rect.extents = Vector2(size[0], size[1]) * PX / 2
		var shape = CollisionShape2D.new()
		shape.shape = rect
		n.add_child(shape)
	else:
		n = Node2D.new()
		if comps.has("SynthTimer"):
			n.set_script(timer_script)
			n.every = comps["SynthTimer"]["every"]
	n.name = o["name"]
	if o.has("pos"): n.position = to_px(o["pos"])
	if o.has("rot"): n.rotation_degrees = -o["rot"]
	if o.has("scale"): n.scale = Vector2(o["scale"][0], o["scale"][1])
	parent.add_child(n)
	if comps.has("SynthTween"):
		tween(n, comps["SynthTween"])
	for ch in o.get("children", []):
		build(ch, n)

# A looping tween of the same kind, end, time and curve (easeInOutSine).
func tween(n, t):
	var tw = Tween.new()
	n.add_child(tw)
	var end = t["end"]
	var time = t["time"]
	if t["kind"] == "scale":
		tw.interpolate_property(n, "scale", n.scale, Vector2(end[0], end[1]), time, Tween.TRANS_SINE, Tween.EASE_IN_OUT)
	elif t["kind"] == "rotate":
		tw.interpolate_property(n, "rotation_degrees", n.rotation_degrees, -end[0], time, Tween.TRANS_SINE, Tween.EASE_IN_OUT)
	else:
		tw.interpolate_property(n, "position", n.position, to_px(end), time, Tween.TRANS_SINE, Tween.EASE_IN_OUT)
	tw.repeat = true
	tw.start()

func _process(_delta):
	count += 1
	if count == warmup:
		start_usec = OS.get_ticks_usec()
	elif count == warmup + frames:
		var us = float(OS.get_ticks_usec() - start_usec) / frames
		var entered = 0
		for t in tools:
			entered += t.entered
		print("godot frame us: %.2f (frames %d, area enters %d)" % [us, frames, entered])
		get_tree().quit()
