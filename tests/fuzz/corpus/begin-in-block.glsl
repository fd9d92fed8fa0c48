#beginglsl codeblock a
x
#beginglsl codeblock b
