#beginglsl
#beginglsl codeblock
#endglsl
#beginglsl vertexshader
