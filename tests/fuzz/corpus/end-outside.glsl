text
#endglsl
