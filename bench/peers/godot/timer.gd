# A coroutine that waits `every` seconds, counts, and waits again, for ever.
extends Node2D

var every = 0.25
var ticks = 0

func _ready():
	run()

func run():
	while true:
		yield(get_tree().create_timer(every), "timeout")
		ticks += 1
