// The one table of every component type scene data can name (filled as the game grows).
