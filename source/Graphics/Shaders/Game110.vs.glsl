// Light-mask quads in clip space; the second coordinates are the position
// mapped onto the screen texture (0 to 1, top-left first).
in vec4 POSITION;
in vec4 COLOR;
in vec2 TEXCOORD0;

out vec4 v_color;
out vec2 v_uv0;
out vec2 v_uv1;

void main()
{
    gl_Position = POSITION;
    v_color = COLOR;
    v_uv0 = TEXCOORD0;
    v_uv1 = vec2(0.5 * POSITION.x + 0.5, -0.5 * POSITION.y + 0.5);
}
