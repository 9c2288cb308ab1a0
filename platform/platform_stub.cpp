// Placeholder until the SDL backends land.
