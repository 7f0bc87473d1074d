// Sprite quads: positions arrive in clip space; colour and texture coordinates pass on.
in vec4 POSITION;
in vec4 COLOR;
in vec2 TEXCOORD0;

out vec4 v_color;
out vec2 v_uv0;

void main()
{
    gl_Position = POSITION;
    v_color = COLOR;
    v_uv0 = TEXCOORD0;
}
