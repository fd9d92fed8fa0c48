#beginglsl FragmentShader fs
line

#endglsl trailing
