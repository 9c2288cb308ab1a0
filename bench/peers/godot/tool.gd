# A tool dragged along an ellipse every frame, counting the areas it meets.
extends Area2D

var centre = Vector2()
var radius = Vector2(216, -108)
var speed = 1.0
var phase = 0.0
var time = 0.0
var entered = 0
var exited = 0

func _ready():
	connect("area_entered", self, "_on_area_entered")
	connect("area_exited", self, "_on_area_exited")

func _process(delta):
	time += delta
	var a = time * speed + phase
	position = centre + Vector2(radius.x * cos(a), radius.y * sin(a))

func _on_area_entered(_area):
	entered += 1

func _on_area_exited(_area):
	exited += 1
