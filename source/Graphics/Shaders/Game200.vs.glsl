// Full-screen blur quads: clip-space positions and one set of coordinates.
in vec4 POSITION;
in vec2 TEXCOORD0;

out vec2 v_uv0;

void main()
{
    gl_Position = POSITION;
    v_uv0 = TEXCOORD0;
}
