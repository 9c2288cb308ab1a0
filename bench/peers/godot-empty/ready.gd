# Prints when the scene is ready, in milliseconds since the epoch, and quits.
extends Node

func _ready():
	print("ready %d" % OS.get_system_time_msecs())
	get_tree().quit()
