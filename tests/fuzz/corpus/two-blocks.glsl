#beginglsl vertexshader vs
#version 330 core
void main() {}
#endglsl
// between
#beginglsl codeblock lib
float f();
#endglsl
